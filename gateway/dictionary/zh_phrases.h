// A shallow phrase structure of a line: clauses, and in each clause its noun phrases,
// verb groups, prepositional phrases, time phrases and the words between them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/zh_token.h"

namespace dictionary::zh {

enum class Kind : std::uint8_t {
  kNoun,         // determiners, numbers, measure words, modifiers and a head noun or pronoun
  kVerb,         // adverbs, negation, a modal, a verb or a predicate adjective, aspect, complements
  kPreposition,  // a preposition (or a locative's English) with its noun phrase in inner
  kTime,         // time words and units: yesterday, at 3 pm
  kAdverb,       // an adverb that goes after the verb phrase, or a place word
  kConjunction,
  kParticle,   // sentence particles (吗 呢 吧) and marks within the clause
  kRelative,   // a clause that modifies a noun (inner holds its phrases)
  kOther,
};

// How a noun phrase is used in its clause, for the form of a pronoun.
enum class Case : std::uint8_t { kSubject, kObject, kPossessive };

struct Phrase {
  Kind kind = Kind::kOther;
  List<Token> words;   // in the source's order, the rules move them
  List<Phrase> inner;  // a preposition's noun phrase; a noun's possessor and relative clause
  // Noun phrases.
  bool plural = false;
  bool determined = false;  // has a determiner, a possessor, a count or a name: no article
  bool indefinite = false;  // one of something, or what 有 and 是 introduce: "a"
  Case role = Case::kSubject;
  char person = '3';
  // Verb groups.
  bool predicate = false;  // has a verb or adjective of its own
  bool imperative = false;
  // Relative clauses.
  bool gap = false;  // without a subject of its own: "that" before it
};

enum class Tense : std::uint8_t { kPresent, kPast, kFuture };
enum class Question : std::uint8_t { kNone, kYesNo, kWord };

struct Clause {
  List<Token> opening;  // marks before the clause: " (
  List<Phrase> phrases;
  List<Token> closing;  // the marks that end it: , . ? " )
  Tense tense = Tense::kPresent;
  Question question = Question::kNone;
  bool perfect = false;      // 过, or 已经 ... 了: has done
  bool progressive = false;  // 正在, 在, 着: is doing
  bool passive = false;      // 被: is done
  bool suggestion = false;   // 吧 with 我们: let's
  bool comparison = false;   // 比: taller than
  int subject = -1;          // the index of the subject's phrase, -1 for none
  // A clause without a subject after a comma shares the one before: its person and number.
  char sharedPerson = 0;
  bool sharedPlural = false;
  int verb = -1;             // the index of the main verb group, -1 for none
  // What the clause's conjunction makes of it for the next clause: condition (如果, 的话),
  // concession (虽然), cause (因为); empty for none.
  std::string_view link;
};

// The line's clauses: cut at the marks that end a clause (, . ! ? ; : and the
// quotation marks and brackets around them) and after 80 words without one, then each
// chunked into phrases, 的
// phrases joined to the noun they modify, the subject and the main verb found, and the
// tense, aspect, voice and question read off the markers and time words. A clause
// without a subject after a comma shares the subject of the clause before it.
List<Clause> BuildPhrases(List<Token> tokens);

// Whether a noun phrase is a share of something, which 的 makes "of the" (百分之九十的学生:
// 90% of the students; 超过一半的用户: more than half of the users): a percentage, a fraction
// or 一半, after the words that say how near it is (超过, 近).
bool IsShare(const Phrase& phrase);

}  // namespace dictionary::zh
