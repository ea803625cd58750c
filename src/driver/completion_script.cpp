#include "driver/completion_script.h"

#include <set>

namespace heliovel {
namespace {

// Words: the long names of the options of table that command takes, space-separated.
std::string Words(const std::vector<OptionSpec>& table, unsigned command) {
  std::string words;
  for (const OptionSpec& o : OptionsOf(table, command)) words += (words.empty() ? "" : " ") + std::string(o.name);
  return words;
}

// ValueCase: the case arm that completes o's value.
std::string ValueCase(const OptionSpec& o) {
  std::string arm = "        " + std::string(o.name) + ")\n";
  if (!o.choices.empty()) {
    std::string values;
    for (const char* c : o.choices) values += (values.empty() ? "" : " ") + std::string(c);
    return arm + "            COMPREPLY=($(compgen -W \"" + values + "\" -- \"$cur\"))\n            return ;;\n";
  }
  switch (o.hint) {
    case ValueHint::kFile:
      return arm + "            compopt -o filenames 2>/dev/null\n" +
             "            COMPREPLY=($(compgen -f -- \"$cur\"))\n            return ;;\n";
    case ValueHint::kSvgFile:
      return arm + "            compopt -o filenames 2>/dev/null\n" +
             "            COMPREPLY=($(compgen -f -X '!*.svg' -- \"$cur\") $(compgen -d -- \"$cur\"))\n" +
             "            return ;;\n";
    case ValueHint::kSiteName:
      // The names of the sites file: its table headers, nothing of the file run.
      return arm +
             "            local file=\"${XDG_CONFIG_HOME:-$HOME/.config}/heliovel/sites.toml\"\n"
             "            [[ \"${XDG_CONFIG_HOME:-}\" == /* ]] || file=\"$HOME/.config/heliovel/sites.toml\"\n"
             "            if [[ -r \"$file\" ]]; then\n"
             "                COMPREPLY=($(compgen -W \"$(sed -n "
             "'s/^[[:space:]]*\\[\\([A-Za-z][A-Za-z0-9_-]*\\)\\][[:space:]]*\\(#.*\\)\\{0,1\\}$/\\1/p' \"$file\")\" "
             "-- \"$cur\"))\n"
             "            fi\n"
             "            return ;;\n";
    case ValueHint::kNone:
      break;
  }
  return arm + "            return ;;\n";  // a value of the user's own
}

}  // namespace

std::string BashCompletion(const std::vector<OptionSpec>& program, const std::vector<OptionSpec>& printouts,
                           const std::vector<std::string>& commands) {
  std::string names;
  for (const std::string& c : commands) names += (names.empty() ? "" : " ") + c;
  std::string alternatives;
  for (const std::string& c : commands) alternatives += (alternatives.empty() ? "" : " | ") + c;
  std::string text =
      "# bash completion for heliovel: its subcommands and their options.\n"
      "# Made from the program's tables of options when it is built; do not edit.\n"
      "\n"
      "_heliovel() {\n"
      "    # Plain bash: works with or without the bash-completion package.\n"
      "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD - 1]}\"\n"
      "    local words=(\"${COMP_WORDS[@]}\") cword=$COMP_CWORD\n"
      "\n"
      "    local commands=\"" +
      names +
      "\"\n"
      "    local command=\"\" i\n"
      "    for ((i = 1; i < cword; i++)); do\n"
      "        case \"${words[i]}\" in\n"
      "            " +
      alternatives +
      ") command=\"${words[i]}\"; break ;;\n"
      "        esac\n"
      "    done\n"
      "\n"
      "    case \"$prev\" in\n";
  // An option's value is completed alike wherever it is taken: the first table that has it says how.
  std::set<std::string> done;
  for (const std::vector<OptionSpec>* table : {&program, &printouts}) {
    for (const OptionSpec& o : *table) {
      if (TakesValue(o) && done.insert(o.name).second) text += ValueCase(o);
    }
  }
  text +=
      "    esac\n"
      "\n"
      "    local options\n"
      "    case \"$command\" in\n";
  for (std::size_t i = 0; i < commands.size(); ++i) {
    text += "        " + commands[i] + ")\n            options=\"" + Words(printouts, 1u << i) + "\" ;;\n";
  }
  text += "        *)\n            options=\"" + Words(program, 1) +
          "\"\n"
          "            if [[ \"$cur\" != -* ]]; then\n"
          "                COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
          "                return\n"
          "            fi ;;\n"
          "    esac\n"
          "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
          "} &&\n"
          "    complete -F _heliovel heliovel\n";
  return text;
}

}  // namespace heliovel
