#include "dictionary/english_senses.h"

#include "dictionary/english_tables.h"

namespace dictionary {
namespace {

// The flag of a sense whose word also has senses under conditions (english_tables.py).
constexpr std::uint8_t kHasConditions = 1;

Sense Parse(std::string_view value) {
  Sense sense;
  sense.found = true;
  const std::size_t tab = value.find('\t');
  sense.chinese = std::string(value.substr(0, tab));
  if (tab != std::string_view::npos) sense.notes = std::string(value.substr(tab + 1));
  return sense;
}

std::optional<Sense> Find(const EnglishTables& tables, std::string_view lemma, Tag tag, std::string_view condition) {
  std::string key(lemma);
  key += '|';
  key += static_cast<char>(tag);
  if (!condition.empty()) {
    key += '|';
    key += condition;
  }
  if (auto value = tables.Find(EnglishTable::kSenses, key)) return Parse(*value);
  return std::nullopt;
}

// The plain reverse index, for a word that the sense table lacks in every part of speech.
std::optional<Sense> FindReverse(const EnglishTables& tables, std::string_view word) {
  if (auto entry = tables.reverseIndex().Find(word)) {
    Sense sense;
    sense.chinese = std::string(entry->value);
    sense.found = true;
    return sense;
  }
  return std::nullopt;
}

}  // namespace

bool Sense::Has(std::string_view note) const {
  for (std::size_t at = 0; at < notes.size();) {
    std::size_t end = notes.find(' ', at);
    if (end == std::string::npos) end = notes.size();
    if (std::string_view(notes).substr(at, end - at) == note) return true;
    at = end + 1;
  }
  return false;
}

std::string_view Sense::Value(std::string_view name) const {
  for (std::size_t at = 0; at < notes.size();) {
    std::size_t end = notes.find(' ', at);
    if (end == std::string::npos) end = notes.size();
    const std::string_view note = std::string_view(notes).substr(at, end - at);
    if (note.size() > name.size() && note.starts_with(name) && note[name.size()] == ':') {
      return note.substr(name.size() + 1);
    }
    at = end + 1;
  }
  return {};
}

Sense SenseOf(const EnglishTables& tables, const Unit& unit, const SenseContext& context) {
  if (unit.decided) {
    // turn down the music, not an offer: a verb phrase's sense by its object
    if (!unit.phrase.empty() && !context.object.empty()) {
      if (auto sense = Find(tables, unit.phrase, unit.tag(), "obj=" + std::string(context.object))) return *sense;
    }
    Sense sense;
    sense.chinese = unit.chinese;
    sense.found = true;
    // its notes, where the sense table has the phrase (look forward to: stative)
    if (!unit.phrase.empty()) {
      if (auto noted = Find(tables, unit.phrase, unit.tag(), "")) sense.notes = noted->notes;
    }
    return sense;
  }
  const std::string_view lemma = unit.lemma();
  const Tag tag = unit.tag();
  std::string key(lemma);
  key += '|';
  key += static_cast<char>(tag);
  const auto usual = tables.FindEntry(EnglishTable::kSenses, key);
  if (usual && !(usual->flags & kHasConditions)) return Parse(usual->value);
  const std::pair<std::string_view, std::string_view> conditions[] = {
      {"obj=", context.object}, {"subj=", context.subject}, {"next=", context.next}, {"prev=", context.previous}};
  // A sense noted "people" is meant only of a subject that is people (moved to Paris: 搬).
  const auto fits = [&](const Sense& sense) { return context.subjectPeople || !sense.Has("people"); };
  for (const auto& [name, word] : conditions) {
    if (word.empty()) continue;
    if (auto sense = Find(tables, lemma, tag, std::string(name) + std::string(word)); sense && fits(*sense)) {
      return *sense;
    }
  }
  if (context.subjectPerson) {
    if (auto sense = Find(tables, lemma, tag, "subj=@person")) return *sense;
  }
  if (context.counted) {
    if (auto sense = Find(tables, lemma, tag, "count")) return *sense;
  }
  if (tag == Tag::kVerb && !context.hasObject) {
    if (auto sense = Find(tables, lemma, tag, "noobj"); sense && fits(*sense)) return *sense;
  }
  if (usual) return Parse(usual->value);
  // Another part of speech of the same lemma, then the word as written.
  for (const Tag other : {Tag::kNoun, Tag::kVerb, Tag::kAdjective, Tag::kAdverb}) {
    if (other == tag) continue;
    if (auto sense = Find(tables, lemma, other, "")) return *sense;
  }
  if (auto sense = FindReverse(tables, lemma)) return *sense;
  if (auto sense = FindReverse(tables, unit.word)) return *sense;
  return {};
}

std::string MeasureFor(const EnglishTables& tables, std::string_view noun) {
  if (auto value = tables.Find(EnglishTable::kMeasures, noun)) return *value == "-" ? "" : std::string(*value);
  return "个";
}

std::optional<std::string> ContainerMeasure(const EnglishTables& tables, std::string_view lemma) {
  if (lemma.empty() || static_cast<unsigned char>(lemma[0]) >= 0x80) return std::nullopt;
  if (auto value = tables.Find(EnglishTable::kMeasures, lemma)) return std::string(*value);
  return std::nullopt;
}

}  // namespace dictionary
