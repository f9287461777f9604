// English word forms for Chinese to English: plurals, verb forms and comparatives, from
// the irregular forms of WordNet's exception lists (zh-en.verb, zh-en.noun, zh-en.adj)
// and the regular rules.
#pragma once

#include <string>
#include <string_view>

namespace dictionary::zh {

struct Lexicon;

enum class VerbForm { kBase, kThirdPerson, kPast, kParticiple, kIng };

// The form of a verb; in a phrase ("take off", "be called") the first word changes,
// in two joined by "and" the first word of each.
std::string VerbOf(const Lexicon& lexicon, std::string_view verb, VerbForm form);

// The plural of a noun; in a phrase the last word changes ("credit cards"), or the word
// before "of" or "old" ("cups of", "years old"). A mass noun (water, information) stays as it is.
std::string PluralOf(const Lexicon& lexicon, std::string_view noun);

// Whether a noun has only a plural (trousers, clothes, police): these trousers are.
bool IsPluralOnly(std::string_view noun);

// Whether a noun (the last word of a phrase) takes no plural and no "a".
bool IsMassNoun(const Lexicon& lexicon, std::string_view noun);

// taller, more expensive, better.
std::string ComparativeOf(const Lexicon& lexicon, std::string_view adjective);

// tallest, most expensive, best.
std::string SuperlativeOf(const Lexicon& lexicon, std::string_view adjective);

// "an" before a vowel sound, else "a" (an hour, a university: by the first letters).
std::string_view IndefiniteArticle(std::string_view word);

}  // namespace dictionary::zh
