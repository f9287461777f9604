// The Chinese of an English word in its sentence: the sense table's entry for its
// lemma and part of speech, where a neighbour or its object can decide among several
// (take a photo: 拍, take a bus: 坐), else CC-CEDICT's senses read backwards; and the
// measure word that counts a Chinese noun.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dictionary/english_units.h"

namespace dictionary {

class EnglishTables;

// What decides among a word's senses. Lemmas, lower case; empty where there is none.
// The sense table writes a condition on a person subject as subj=@person.
struct SenseContext {
  std::string_view previous;  // the word before
  std::string_view next;      // the word after
  std::string_view object;    // a verb's object's head noun
  std::string_view subject;   // a verb's or adjective's subject's head noun
  bool subjectPerson = false; // the subject is a person (Tom is older: 大)
  bool subjectPeople = false; // the subject is people who may live or work somewhere: a
                              // person or a group (family, company)
  bool counted = false;       // a noun after a number (two nights: 两晚)
  bool hasObject = false;     // a verb with an object (pay the bill: 付; pay: 付款)
  bool objectInside = false;  // the caller puts the object inside a verb written around
                              // it (给…带来不便); else the gap goes
};

struct Sense {
  std::string chinese;  // empty for a word that says nothing in Chinese (the)
  std::string notes;    // the sense table's notes: space-separated words (stative, place...)
  bool found = false;   // false: no table knows the word

  bool Has(std::string_view note) const;
  // The text after NAME: in a note NAME:TEXT (cannot:找不到), or nothing.
  std::string_view Value(std::string_view name) const;
};

// The sense of the unit's chosen reading. A unit whose Chinese is already decided
// (a phrase, a number) keeps it.
Sense SenseOf(const EnglishTables& tables, const Unit& unit, const SenseContext& context);

// The measure word for counting a noun whose Chinese is `noun` (张 for 票, 个 where the
// tables say nothing); empty for a noun that is counted without one (年, 天).
std::string MeasureFor(const EnglishTables& tables, std::string_view noun);

// The measure word that an English noun is when it counts another (cup: 杯 in a cup of
// tea), or nothing.
std::optional<std::string> ContainerMeasure(const EnglishTables& tables, std::string_view lemma);

}  // namespace dictionary
