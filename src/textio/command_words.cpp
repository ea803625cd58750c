#include "textio/command_words.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace heliovel {
namespace {

// NameOf: an option word without its "=value".
std::string NameOf(const std::string& word) { return word.substr(0, word.find('=')); }

std::string_view WithoutDashes(std::string_view word) {
  while (!word.empty() && word.front() == '-') word.remove_prefix(1);
  return word;
}

// EditDistance: the fewest single-character inserts, deletes and replacements from a to b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

CommandWords ReadCommandWords(const std::vector<OptionWord>& options, const std::vector<std::string>& args) {
  CLI::App app;
  app.set_help_flag();  // help is an option like any other, answered by the caller
  app.allow_extras();   // words not known are reported, in order, rather than thrown at the end
  CommandWords words;
  std::map<std::string, int> uses;
  auto stop = [&words](WordFault fault, std::string word) {
    if (words.fault != WordFault::kNone) return;
    words.fault = fault;
    words.word = std::move(word);
  };
  // A word not known comes before the option being reported now, or at the end.
  auto checkExtras = [&] {
    if (words.fault != WordFault::kNone) return;
    const std::vector<std::string> extras = app.remaining();  // "--" included
    if (extras.empty()) return;
    const std::string& word = extras.front();
    if (word.size() > 1 && word[0] == '-') {
      stop(WordFault::kUnknownOption, NameOf(word));
    } else {
      stop(WordFault::kUnexpectedArgument, word);
    }
  };
  std::vector<std::string> valueNames;
  for (const OptionWord& o : options) {
    CLI::Option* option = o.takesValue ? app.add_option(o.names) : app.add_flag(o.names);
    const std::string name = option->get_name();
    if (o.takesValue) valueNames.push_back(name);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->trigger_on_parse();
    if (o.takesValue) option->expected(1);
    option->each([&, name, o](const std::string& value) {
      checkExtras();
      if (words.fault != WordFault::kNone) return;
      if (!o.takesValue && value != "true") {
        stop(WordFault::kFlagWithValue, name);
      } else if (!o.repeatable && ++uses[name] > 1) {
        stop(WordFault::kGivenTwice, name);
      } else {
        words.given.push_back({name, o.takesValue ? value : std::string()});
      }
    });
  }
  // CLI11 reads "--opt=" as "--opt" and takes the next word as its value; here the value is
  // the empty text after '=', as written. CLI11 takes the words last first.
  std::vector<std::string> reversed;
  for (auto a = args.rbegin(); a != args.rend(); ++a) {
    if (a->size() > 3 && a->back() == '=' && std::count(valueNames.begin(), valueNames.end(), NameOf(*a)) != 0) {
      reversed.push_back("");
      reversed.push_back(NameOf(*a));
    } else {
      reversed.push_back(*a);
    }
  }
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // The value can only run short at the end of the line.
    checkExtras();
    stop(WordFault::kMissingValue, NameOf(args.back()));
  }
  checkExtras();
  return words;
}

std::vector<std::string> LongNames(const std::vector<OptionWord>& options) {
  std::vector<std::string> names;
  for (const OptionWord& o : options) {
    const std::string all = o.names;
    const std::size_t comma = all.rfind(',');
    names.push_back(comma == std::string::npos ? all : all.substr(comma + 1));
  }
  return names;
}

std::optional<std::string> NearestWord(std::string_view word, const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  std::size_t bestDistance = 3;
  for (const std::string& c : candidates) {
    const std::string_view bare = WithoutDashes(c);
    const std::size_t d = EditDistance(WithoutDashes(word), bare);
    if (d < bestDistance && d < bare.size()) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

std::string FaultText(const CommandWords& words, const std::vector<OptionWord>& options,
                      const std::vector<std::string>& arguments) {
  const std::string quoted = "'" + words.word + "'";
  std::optional<std::string> nearest;
  std::string text;
  switch (words.fault) {
    case WordFault::kUnknownOption:
      text = "unknown option " + quoted;
      nearest = NearestWord(words.word, LongNames(options));
      break;
    case WordFault::kUnexpectedArgument:
      text = "unexpected argument " + quoted;
      nearest = NearestWord(words.word, arguments);
      break;
    case WordFault::kMissingValue:
      text = "option " + quoted + " needs a value";
      break;
    case WordFault::kGivenTwice:
      text = "option " + quoted + " is given twice";
      break;
    case WordFault::kFlagWithValue:
      text = "option " + quoted + " takes no value";
      break;
    case WordFault::kNone:
      break;
  }
  if (nearest) text += "; did you mean '" + *nearest + "'?";
  return text;
}

std::optional<double> ReadDecimal(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace heliovel
