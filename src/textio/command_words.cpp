#include "textio/command_words.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "textio/text_functions.h"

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

namespace {

// Find: the option of options named name (long, or short as "-h"), or nullptr.
const OptionSpec* Find(const std::vector<OptionSpec>& options, std::string_view name) {
  for (const OptionSpec& o : options) {
    if (name == o.name || (o.shortName != nullptr && name == o.shortName)) return &o;
  }
  return nullptr;
}

// WordReader: the words of one command line, read in order until the first fault.
class WordReader {
 public:
  WordReader(const std::vector<OptionSpec>& options, const std::vector<std::string>& args)
      : options_(options), args_(args) {}

  CommandWords Read() {
    while (next_ < args_.size()) Word(args_[next_++]);
    return std::move(words_);
  }

 private:
  // Stop: the first fault is kept; the words after it are only looked at for --help.
  void Stop(WordFault fault, std::string word) {
    if (words_.fault != WordFault::kNone) return;
    words_.fault = fault;
    words_.word = std::move(word);
  }

  // Word: one word of the line: a long option, short options, or an argument.
  void Word(const std::string& word) {
    if (optionsEnded_) return Stop(WordFault::kUnexpectedArgument, word);
    if (word == "--") {
      optionsEnded_ = true;
      return;
    }
    if (word.size() > 1 && word[0] == '-' && word[1] == '-') {
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      const OptionSpec* o = Find(options_, name);
      if (o == nullptr) return Stop(WordFault::kUnknownOption, name);
      if (equals == std::string::npos) return Give(*o, std::nullopt);
      return Give(*o, word.substr(equals + 1));
    }
    if (word.size() > 1 && word[0] == '-') return Short(word);
    Stop(WordFault::kUnexpectedArgument, word);
  }

  // Short: "-h", or short flags written together ("-hx" is -h, then -x); "=value" after a
  // short flag is taken as given.
  void Short(const std::string& word) {
    const OptionSpec* o = Find(options_, word.substr(0, 2));
    if (o == nullptr) return Stop(WordFault::kUnknownOption, NameOf(word));
    const std::string rest = word.substr(2);
    if (TakesValue(*o)) return Give(*o, rest.empty() ? std::nullopt : std::optional<std::string>(rest));
    Give(*o, std::nullopt);
    if (!rest.empty() && rest[0] != '=') Short("-" + rest);
  }

  // Give: one use of o, with the value written after '=' if any.
  void Give(const OptionSpec& o, std::optional<std::string> value) {
    if (TakesValue(o) && !value) {
      if (next_ == args_.size()) return Stop(WordFault::kMissingValue, o.name);
      value = args_[next_++];
    }
    if (!TakesValue(o) && value && *value != "true") return Stop(WordFault::kFlagWithValue, o.name);
    if (o.informs && words_.informing.empty()) words_.informing = o.name;
    if (!o.repeatable && ++uses_[o.name] > 1) return Stop(WordFault::kGivenTwice, o.name);
    if (words_.fault == WordFault::kNone) words_.given.push_back({o.name, TakesValue(o) ? *value : std::string()});
  }

  const std::vector<OptionSpec>& options_;
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  bool optionsEnded_ = false;
  std::map<std::string, int> uses_;
  CommandWords words_;
};

}  // namespace

CommandWords ReadCommandWords(const std::vector<OptionSpec>& options, const std::vector<std::string>& args) {
  return WordReader(options, args).Read();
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

std::string FaultText(const CommandWords& words, const std::vector<OptionSpec>& options,
                      const std::vector<std::string>& arguments) {
  const std::string quoted = "'" + ShownText(words.word) + "'";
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
  // One sign only: from_chars reads a '-' but no '+', so a '+' is taken off first and
  // another sign after it refused (else "+-100" would read as -100 past a check of its sign).
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  if (text.empty() || text[0] == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace heliovel
