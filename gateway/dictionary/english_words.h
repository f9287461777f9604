// What an English word may be: its readings, each a lemma, a part of speech and a
// form, from the lexicon (WordNet and our function words) through the forms table
// and the regular endings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

class EnglishTables;

// Parts of speech, as the tables write them.
enum class Tag : char {
  kNoun = 'n',
  kVerb = 'v',
  kAdjective = 'a',
  kAdverb = 'r',
  kDeterminer = 'D',
  kPossessive = 'S',  // my, your; and a noun's 's
  kPronoun = 'O',
  kPreposition = 'P',
  kCoordinator = 'C',
  kSubordinator = 'B',
  kModal = 'M',
  kAuxiliary = 'A',  // be, have, do
  kNegation = 'N',
  kTo = 'T',
  kQuestion = 'W',
  kThere = 'E',
  kInterjection = 'I',
  kQuantifier = 'Q',
  kNumber = 'X',  // a number, with its Chinese decided
  kTime = 't',    // a time or date (yesterday, on Monday, at 3 pm), with its Chinese decided
  kName = 'Z',    // a capitalised word taken for a name
  kMark = '.',    // punctuation
  kUnknown = '?',
};

enum class Form : char {
  kBase,
  kPlural,       // books, children
  kThird,        // works, goes
  kPast,         // worked, went; also the participle (taken): the sentence tells which
  kIng,          // working
  kComparative,  // bigger, better
  kSuperlative,  // biggest, best
};

struct Reading {
  std::string lemma;
  Tag tag = Tag::kUnknown;
  Form form = Form::kBase;
  int weight = 0;  // how often the lemma is this part of speech (SemCor's count)
  int file = 0;    // a noun's or verb's WordNet lexicographer file (18 person, 28 time, 38 motion...)
};

// WordNet's lexicographer files that the rules ask about.
inline constexpr int kNounArtifact = 6;
inline constexpr int kNounCommunication = 10;
inline constexpr int kNounFood = 13;
inline constexpr int kNounGroup = 14;
inline constexpr int kNounLocation = 15;
inline constexpr int kNounPerson = 18;
inline constexpr int kNounTime = 28;
inline constexpr int kVerbChange = 30;
inline constexpr int kVerbCognition = 31;
inline constexpr int kVerbCommunication = 32;
inline constexpr int kVerbEmotion = 37;
inline constexpr int kVerbMotion = 38;
inline constexpr int kVerbPerception = 39;
inline constexpr int kVerbStative = 42;
inline constexpr int kVerbWeather = 43;

// The readings of a word (lower case), the likeliest first; empty for a word that no
// table knows.
std::vector<Reading> ReadingsOf(const EnglishTables& tables, std::string_view word);

}  // namespace dictionary
