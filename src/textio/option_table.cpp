/*
 * Selects the options a command takes and lays out their help. OptionLines narrows the table
 * through OptionsOf, builds each head from the name and ValueText, and takes the text from
 * HelpFor. Nothing is kept between calls, and the results follow the table's order.
 */
#include "textio/option_table.h"

namespace heliovel {
namespace {

// The column at which the help's text starts after a short head.
constexpr std::size_t kHelpColumn = 20;

// HelpFor: the option's help text for command, or nullptr when its help shows none.
const char* HelpFor(const OptionSpec& option, unsigned command) {
  // The first entry whose mask shares a bit with command wins, so entry order matters.
  for (const OptionHelp& h : option.help) {
    if ((h.commands & command) != 0) return h.text;
  }
  return nullptr;
}

}  // namespace

bool TakesValue(const OptionSpec& option) { return option.value != nullptr || !option.choices.empty(); }

std::string ValueText(const OptionSpec& option) {
  if (option.value != nullptr) return option.value;
  std::string text;
  for (const char* c : option.choices) text += (text.empty() ? "" : "|") + std::string(c);
  return text;
}

std::vector<OptionSpec> OptionsOf(const std::vector<OptionSpec>& table, unsigned command) {
  std::vector<OptionSpec> options;
  for (const OptionSpec& o : table) {
    if ((o.commands & command) != 0) options.push_back(o);
  }
  return options;
}

std::vector<std::string> LongNames(const std::vector<OptionSpec>& options) {
  std::vector<std::string> names;
  for (const OptionSpec& o : options) names.push_back(o.name);
  return names;
}

std::string OptionLines(const std::vector<OptionSpec>& table, unsigned command) {
  const std::vector<OptionSpec> options = OptionsOf(table, command);
  std::string lines;
  std::string head;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const OptionSpec& o = options[i];
    const std::string value = ValueText(o);
    head += (o.joinsPrevious ? ", " : "  ") + std::string(o.name) + (value.empty() ? "" : " " + value);
    // The neighbour is looked up after filtering, so an option this command lacks can't split a
    // joined group.
    const bool joined = i + 1 < options.size() && options[i + 1].joinsPrevious;
    const char* text = HelpFor(o, command);
    // The head carries over; the group's last option supplies the text.
    if (joined) continue;
    // Without clearing, this head would run into the next option's.
    if (text == nullptr) {
      head.clear();
      continue;
    }
    lines += head;
    // "  --year Y" has 10 characters and gets 10 blanks.
    if (text[0] != '\n') lines += head.size() < kHelpColumn ? std::string(kHelpColumn - head.size(), ' ') : "  ";
    // No line end is added, so the text must bring its own.
    lines += text;
    head.clear();
  }
  return lines;
}

}  // namespace heliovel
