#include "dictionary/zh_english_forms.h"

#include "dictionary/zh_lexicon.h"

namespace dictionary::zh {
namespace {

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// The field'th tab-separated field of a table value.
std::string_view Field(std::string_view value, int field) {
  for (int i = 0; i < field; ++i) {
    const std::size_t tab = value.find('\t');
    if (tab == std::string_view::npos) return {};
    value.remove_prefix(tab + 1);
  }
  return value.substr(0, value.find('\t'));
}

std::string RegularPast(std::string_view verb) {
  std::string out(verb);
  if (out.ends_with('e')) return out + "d";
  if (out.size() > 1 && out.back() == 'y' && !IsVowel(out[out.size() - 2])) return out.substr(0, out.size() - 1) + "ied";
  return out + "ed";
}

std::string RegularIng(std::string_view verb) {
  std::string out(verb);
  if (out.ends_with("ie")) return out.substr(0, out.size() - 2) + "ying";
  if (out.size() > 2 && out.back() == 'e' && !out.ends_with("ee") && !out.ends_with("ye") && !out.ends_with("oe")) {
    out.pop_back();
  }
  return out + "ing";
}

std::string RegularS(std::string_view word) {
  std::string out(word);
  if (out.ends_with("s") || out.ends_with("x") || out.ends_with("z") || out.ends_with("ch") || out.ends_with("sh")) {
    return out + "es";
  }
  if (out.size() > 1 && out.back() == 'y' && !IsVowel(out[out.size() - 2])) return out.substr(0, out.size() - 1) + "ies";
  if (out.size() > 1 && out.back() == 'o' && !IsVowel(out[out.size() - 2]) && out != "photo" && out != "piano" &&
      out != "video" && out != "radio" && out != "zoo" && out != "kilo" && out != "logo" && out != "memo") {
    return out + "es";
  }
  return out + "s";
}

int Syllables(std::string_view word) {
  int count = 0;
  bool previous = false;
  for (const char c : word) {
    const bool vowel = IsVowel(c) || c == 'y';
    if (vowel && !previous) ++count;
    previous = vowel;
  }
  if (word.ends_with('e') && count > 1 && !word.ends_with("le")) --count;
  return count;
}

}  // namespace

std::string VerbOf(const Lexicon& lexicon, std::string_view verb, VerbForm form) {
  if (form == VerbForm::kBase || verb.empty()) return std::string(verb);
  // Two verbs joined: both change (drop and break: dropped and broke).
  if (const std::size_t join = verb.find(" and "); join != std::string_view::npos) {
    return VerbOf(lexicon, verb.substr(0, join), form) + " and " + VerbOf(lexicon, verb.substr(join + 5), form);
  }
  const std::size_t space = verb.find(' ');
  const std::string_view head = verb.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? std::string_view() : verb.substr(space);
  std::string changed;
  if (head == "be") {
    changed = form == VerbForm::kThirdPerson ? "is" : form == VerbForm::kPast ? "was"
              : form == VerbForm::kParticiple ? "been" : "being";
  } else if (form == VerbForm::kThirdPerson) {
    changed = head == "have" ? "has" : head == "do" ? "does" : head == "go" ? "goes" : RegularS(head);
  } else {
    const auto entry = lexicon.verbs.Find(head);
    const int field = form == VerbForm::kPast ? 0 : form == VerbForm::kParticiple ? 1 : 2;
    const std::string_view irregular = entry ? Field(entry->value, field) : std::string_view();
    if (!irregular.empty()) {
      changed = irregular;
    } else if (form == VerbForm::kIng) {
      changed = RegularIng(head);
    } else {
      changed = RegularPast(head);
    }
  }
  return changed + std::string(rest);
}

bool IsPluralOnly(std::string_view noun) {
  static constexpr std::string_view kNouns[] = {
      "trousers", "pants", "jeans", "shorts", "clothes", "glasses", "sunglasses", "scissors", "headphones",
      "earphones", "pajamas", "goods", "belongings", "stairs", "people", "police"};
  if (noun.empty() || (noun.back() != 's' && noun.back() != 'e')) return false;
  if (noun.find(" of ") != std::string_view::npos) return false;  // number of people: a number
  for (const std::string_view plural : kNouns) {
    if (noun == plural || (noun.ends_with(plural) && noun[noun.size() - plural.size() - 1] == ' ')) return true;
  }
  return false;
}

bool IsMassNoun(const Lexicon& lexicon, std::string_view noun) {
  const std::size_t space = noun.rfind(' ');
  const std::string_view last = space == std::string_view::npos ? noun : noun.substr(space + 1);
  const auto entry = lexicon.nouns.Find(last);
  return entry && (entry->flags & kMass);
}

std::string PluralOf(const Lexicon& lexicon, std::string_view noun) {
  if (noun.empty()) return {};
  std::size_t begin, end;
  if (const std::size_t of = noun.find(" of"); of != std::string_view::npos && (of + 3 == noun.size() || noun[of + 3] == ' ')) {
    end = of;
  } else if (noun.ends_with(" old")) {
    end = noun.size() - 4;  // years old
  } else {
    end = noun.size();
  }
  begin = noun.rfind(' ', end - 1);
  begin = begin == std::string_view::npos ? 0 : begin + 1;
  const std::string_view word = noun.substr(begin, end - begin);
  if (word.empty() || !(word[0] >= 'a' && word[0] <= 'z') || word.ends_with("'s")) return std::string(noun);
  std::string plural;
  if (const auto entry = lexicon.nouns.Find(word)) {
    if (entry->flags & kMass) return std::string(noun);
    plural = entry->value;
  } else if (word.ends_with("fe") && word.size() > 3) {
    plural = std::string(word.substr(0, word.size() - 2)) + "ves";
  } else {
    plural = RegularS(word);
  }
  return std::string(noun.substr(0, begin)) + plural + std::string(noun.substr(end));
}

namespace {

// A degree of comparison: its field in the adjective table, its word before a long
// adjective (and for many and much), and its ending.
struct Degree {
  int field;
  std::string_view word;    // more, most
  std::string_view ending;  // er, est
};
constexpr Degree kComparative{0, "more", "er"};
constexpr Degree kSuperlative{1, "most", "est"};

std::string DegreeOf(const Lexicon& lexicon, std::string_view adjective, const Degree& degree) {
  if (adjective == "many" || adjective == "much") return std::string(degree.word);  // 更多: more, not manier
  const std::string before = std::string(degree.word) + " ";
  if (adjective.empty() || adjective.find(' ') != std::string_view::npos) return before + std::string(adjective);
  if (const auto entry = lexicon.adjectives.Find(adjective)) {
    if (const std::string_view form = Field(entry->value, degree.field); !form.empty()) return std::string(form);
  }
  const int syllables = Syllables(adjective);
  std::string out(adjective);
  if (syllables == 1) return out + std::string(out.ends_with('e') ? degree.ending.substr(1) : degree.ending);
  if (syllables == 2 && out.size() > 1 && out.back() == 'y' && !IsVowel(out[out.size() - 2])) {
    return out.substr(0, out.size() - 1) + "i" + std::string(degree.ending);
  }
  return before + out;
}

}  // namespace

std::string ComparativeOf(const Lexicon& lexicon, std::string_view adjective) {
  return DegreeOf(lexicon, adjective, kComparative);
}

std::string SuperlativeOf(const Lexicon& lexicon, std::string_view adjective) {
  return DegreeOf(lexicon, adjective, kSuperlative);
}

std::string_view IndefiniteArticle(std::string_view word) {
  if (word.empty()) return "a";
  const char c = word[0] >= 'A' && word[0] <= 'Z' ? static_cast<char>(word[0] - 'A' + 'a') : word[0];
  if (word.starts_with("hour") || word.starts_with("honest") || word.starts_with("honor")) return "an";
  if (word.starts_with("uni") || word.starts_with("use") || word.starts_with("usu") || word.starts_with("one") ||
      word.starts_with("euro") || word.starts_with("Euro") || word.starts_with("US")) {
    return "a";
  }
  return IsVowel(c) ? "an" : "a";
}

}  // namespace dictionary::zh
