#include "dictionary/english_to_chinese.h"

#include <optional>
#include <vector>

#include "dictionary/characters.h"
#include "dictionary/data_file.h"

namespace dictionary {
namespace {

enum class Kind { kWord, kNumber, kSpace, kOther };

struct Token {
  std::string_view text;
  Kind kind;
};

constexpr std::string_view kTypographicApostrophe = "\u2019";
constexpr std::string_view kReplacement = "\uFFFD";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::size_t ApostropheAt(std::string_view line, std::size_t at) {
  if (line.substr(at, 1) == "'") return 1;
  if (line.substr(at, 3) == kTypographicApostrophe) return 3;
  return 0;
}

// Words (letters with inner apostrophes: don't, Tom's), numbers (3.5, 1,000), runs of
// spaces, and single characters of anything else (U+FFFD for a byte that is not UTF-8).
std::vector<Token> Tokenise(std::string_view line) {
  std::vector<Token> tokens;
  for (std::size_t at = 0; at < line.size();) {
    const char c = line[at];
    std::size_t end = at + 1;
    Kind kind = Kind::kOther;
    if (IsAsciiLetter(c)) {
      kind = Kind::kWord;
      while (end < line.size()) {
        const std::size_t apostrophe = ApostropheAt(line, end);
        if (IsAsciiLetter(line[end])) {
          ++end;
        } else if (apostrophe && end + apostrophe < line.size() && IsAsciiLetter(line[end + apostrophe])) {
          end += apostrophe + 1;
        } else {
          break;
        }
      }
    } else if (IsAsciiDigit(c)) {
      kind = Kind::kNumber;
      while (end < line.size() && (IsAsciiDigit(line[end]) || ((line[end] == '.' || line[end] == ',') &&
                                                               end + 1 < line.size() && IsAsciiDigit(line[end + 1])))) {
        ++end;
      }
    } else if (IsSpace(c)) {
      kind = Kind::kSpace;
      while (end < line.size() && IsSpace(line[end])) ++end;
    } else {
      const CodePoint point = DecodeUtf8(line, at);
      end = at + point.size;
      if (point.value == 0xFFFD && line.substr(at, end - at) != kReplacement) {
        tokens.push_back({kReplacement, kind});
        at = end;
        continue;
      }
    }
    tokens.push_back({line.substr(at, end - at), kind});
    at = end;
  }
  return tokens;
}

// A word as the dictionary writes it: the typographic apostrophe as '.
std::string Written(std::string_view word) {
  std::string key;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word.substr(i, 3) == kTypographicApostrophe) {
      key += '\'';
      i += 2;
    } else {
      key += word[i];
    }
  }
  return key;
}

std::string Lower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// A capitalised word inside a sentence is taken for a name: only an entry for a name
// (or one of our own lists) translates it, so that Bob does not become a haircut.
std::optional<Entry> Find(const Table& table, std::string_view key, bool name) {
  const auto entry = table.Find(key);
  if (entry && (!name || (entry->flags & kCapitalised))) return entry;
  return std::nullopt;
}

// A word (lower case), through its base form when the word itself has no entry, or
// only a barely attested one: Tom's (with 的), boxes, apples, carried, walked, liked,
// planned, going, making, swimming.
std::optional<std::string> FindWord(const Table& table, const std::string& word, bool name) {
  const auto exact = Find(table, word, name);
  if (exact && !(exact->flags & kWeak)) return std::string(exact->value);
  const std::string_view w = word;
  if (w.ends_with("'s")) {
    if (auto found = Find(table, w.substr(0, w.size() - 2), name)) return std::string(found->value) + "的";
  }
  const auto stem = [&](std::size_t suffix) { return std::string(w.substr(0, w.size() - suffix)); };
  std::vector<std::string> bases;
  // A plural's stem is at least three letters: "is" is no form of "i", nor "as" of "a".
  if (w.size() >= 5 && (w.ends_with("ies") || w.ends_with("ied"))) bases.push_back(stem(3) + "y");
  if (w.size() >= 5 && w.ends_with("es")) bases.push_back(stem(2));
  if (w.size() >= 4 && w.ends_with("s") && !w.ends_with("ss")) bases.push_back(stem(1));
  for (const std::string_view suffix : {"ing", "ed"}) {
    if (w.size() < suffix.size() + 2 || !w.ends_with(suffix)) continue;
    const std::string base = stem(suffix.size());
    bases.push_back(base);
    bases.push_back(base + "e");
    if (base.size() >= 3 && base.back() == base[base.size() - 2]) bases.push_back(base.substr(0, base.size() - 1));
  }
  for (const std::string& base : bases) {
    if (auto found = Find(table, base, name)) return std::string(found->value);
  }
  if (exact) return std::string(exact->value);
  return std::nullopt;
}

// Bob, McDonald, but not I or USA.
bool IsCapitalised(std::string_view word) {
  return word[0] >= 'A' && word[0] <= 'Z' &&
         word.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos;
}

struct Match {
  std::string chinese;
  std::size_t end;  // the token after the phrase
};

// The longest phrase from the word at tokens[start] on that has an entry: words with
// one run of spaces between each two. A name is first looked up as written, which
// finds the dictionary's names (Smith) where a common word (smith) has the same letters.
std::optional<Match> LongestMatch(const DataFile& data, const std::vector<Token>& tokens, std::size_t start,
                                  bool name) {
  std::vector<std::string> phrases;
  std::vector<std::size_t> ends;
  for (std::size_t k = start; phrases.size() < data.longestEnglishKey(); k += 2) {
    phrases.push_back((phrases.empty() ? "" : phrases.back() + " ") + Written(tokens[k].text));
    ends.push_back(k + 1);
    if (k + 2 >= tokens.size() || tokens[k + 1].kind != Kind::kSpace || tokens[k + 2].kind != Kind::kWord) break;
  }
  const Table& table = data.english();
  for (std::size_t n = phrases.size(); n > 0; --n) {
    std::optional<Entry> entry;
    if (name) entry = table.Find(phrases[n - 1]);
    if (!entry && n > 1) entry = Find(table, Lower(phrases[n - 1]), name);
    if (entry) return Match{std::string(entry->value), ends[n - 1]};
    if (n == 1) {
      if (auto found = FindWord(table, Lower(phrases[0]), name)) return Match{std::move(*found), ends[0]};
    }
  }
  return std::nullopt;
}

const char* ChinesePunctuation(std::string_view mark) {
  if (mark == ",") return "，";
  if (mark == ".") return "。";
  if (mark == "!") return "！";
  if (mark == "?") return "？";
  if (mark == ":") return "：";
  if (mark == ";") return "；";
  return nullptr;
}

struct Piece {
  std::string text;
  bool chinese;
};

}  // namespace

std::string EnglishToChinese(const DataFile& data, std::string_view line) {
  const std::vector<Token> tokens = Tokenise(line);
  std::vector<Piece> pieces;
  bool sentenceStart = true;
  for (std::size_t i = 0; i < tokens.size();) {
    const Token& token = tokens[i];
    const bool name = token.kind == Kind::kWord && !sentenceStart && IsCapitalised(token.text);
    if (token.kind == Kind::kWord || token.kind == Kind::kNumber) {
      sentenceStart = false;
    } else if (token.text == "." || token.text == "!" || token.text == "?") {
      sentenceStart = true;
    }
    if (token.kind == Kind::kWord) {
      if (auto match = LongestMatch(data, tokens, i, name)) {
        pieces.push_back({std::move(match->chinese), true});
        i = match->end;
        continue;
      }
    }
    const char* mark = token.kind == Kind::kOther ? ChinesePunctuation(token.text) : nullptr;
    const bool endsClause = mark && i > 0 && tokens[i - 1].kind != Kind::kSpace &&
                            (i + 1 == tokens.size() || tokens[i + 1].kind == Kind::kSpace);
    if (endsClause) {
      pieces.push_back({mark, true});
      i += i + 1 < tokens.size() ? 2 : 1;  // Chinese punctuation carries its own space
      continue;
    }
    pieces.push_back({std::string(token.text), false});
    ++i;
  }

  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool betweenChinese = i > 0 && i + 1 < pieces.size() && pieces[i - 1].chinese && pieces[i + 1].chinese;
    if (betweenChinese && !pieces[i].chinese && IsSpace(pieces[i].text[0])) continue;
    out += pieces[i].text;
  }
  return out;
}

}  // namespace dictionary
