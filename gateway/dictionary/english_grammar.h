// The shallow grammar of English to Chinese: a sentence's tagged units read as
// clauses of noun phrases, verb groups and prepositional phrases, and each clause
// written in Chinese order (time and place before the verb, modifiers before their
// noun) with Chinese grammar words (了 正在 被 吗 的 and measure words).
//
// english_noun_phrases.cpp reads and writes noun phrases; english_clauses.cpp
// clauses, verb groups and prepositional phrases.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/english_senses.h"
#include "dictionary/english_units.h"

namespace dictionary {

class EnglishTables;

// A noun phrase, written in Chinese, and what the clause needs to know of it.
struct NounPhrase {
  std::string chinese;
  std::string head;        // the head's lemma
  std::string headChinese; // the head's Chinese alone
  int file = 0;            // the head's lexicographer file
  bool pronoun = false;    // a personal pronoun (I, them)
  bool person = false;     // a person or people
  bool name = false;       // a name (Beijing, Smith) or a word passed through
  bool time = false;       // a point in time (Monday, next week, at 3 pm)
  bool duration = false;   // a length of time (ten years, two hours)
  bool age = false;        // an age (three years old: 三岁)
  bool place = false;      // a thing with an inside or a surface (room, box, park)
  bool plural = false;
  bool question = false;   // holds a question word (what, which book)
  bool gerund = false;     // a verb's -ing form heading the phrase (Reading books)
  bool dummy = false;      // "it" that refers to nothing (It is cold)
  int timeRank = 0;
  std::string possessive;   // the possessive determiner that owns it (my, your), if any
  std::string unpossessed;  // then its Chinese without it (我的钱包: 钱包)
  std::string uncounted;    // its Chinese without "a" said as 一 and a measure word
  std::vector<std::string> notes;  // the head's sense notes
  bool Has(std::string_view note) const;
};

// Where a prepositional phrase goes in the clause.
enum class Slot { kTime, kBefore, kAfter, kFront, kAgent, kCompare };

class SentenceGrammar {
 public:
  // `polite`: the line speaks to a reader politely (a letter, a shop to its customer):
  // you is 您.
  SentenceGrammar(const EnglishTables& tables, std::vector<Unit>& units, bool polite = false)
      : tables_(tables), units_(units), polite_(polite) {}

  // The sentence units_[0, size) in Chinese, its final mark included.
  std::string Translate();

  // Noun phrases (english_noun_phrases.cpp).
  // The noun phrase at `at`, if one starts there; `at` then moves past it. With
  // `attributes`, prepositional phrases after the noun belong to it (the book on the
  // table); `counted` says "a" as 一 and a measure word (an object: 买一个西瓜).
  std::optional<NounPhrase> ReadNounPhrase(std::size_t& at, std::size_t end, bool attributes, bool counted);
  bool StartsNounPhrase(std::size_t at, std::size_t end) const;

  // Clauses (english_clauses.cpp).
  // The clause from `at` on, up to `end` or the first mark or conjunction that ends
  // it; `at` then moves past it. A relative clause has its noun left out (the book
  // that I bought: 我买的).
  std::string ReadClause(std::size_t& at, std::size_t end, bool relative);
  // A verb phrase without its subject, as a gerund or an infinitive says it.
  std::string ReadVerbPhrase(std::size_t& at, std::size_t end);

  const EnglishTables& tables() const { return tables_; }
  // Whether the clause being read is the speaker's that ends a report (..., she added).
  bool reporting() const { return reporting_; }
  std::vector<Unit>& units() { return units_; }

  // Clauses and noun phrases inside each other (a relative clause in a noun phrase in
  // a clause, an of-phrase in an of-phrase...) nest at most kMostNesting deep: deeper,
  // one reads as nothing and its words go on in the one around it, so that no input
  // can exhaust the stack.
  static constexpr int kMostNesting = 16;
  // One level of nesting while it lives.
  class Nesting {
   public:
    explicit Nesting(SentenceGrammar& grammar) : grammar_(grammar), allowed_(++grammar.nesting_ <= kMostNesting) {}
    ~Nesting() { --grammar_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool allowed() const { return allowed_; }

   private:
    SentenceGrammar& grammar_;
    const bool allowed_;
  };

  // The Chinese of units_[i] with its neighbours as context.
  Sense SenseAt(std::size_t i, SenseContext context = {}) const;

 private:
  // A word that no table has, through its parts: gift-wrap, unsaved (未保存的),
  // reload (重新加载), quietly (安静地); nothing where a part is unknown.
  Sense ByParts(std::string_view word) const;

  // The units [start, end) as clauses, marks and conjunctions in Chinese.
  std::string TranslateRange(std::size_t start, std::size_t end, bool question);
  // Where the comma stands before a speaker and a verb of saying that end the sentence
  // (Prices will rise, the minister said.), else npos.
  std::size_t ReportedBy(std::size_t start, std::size_t end);

  // Dear Ms. Chen,: 尊敬的陈女士：, where the sentence opens with a salutation; `at`
  // then moves past it.
  std::optional<std::string> ReadSalutation(std::size_t& at);

  const EnglishTables& tables_;
  std::vector<Unit>& units_;
  const bool polite_;
  int nesting_ = 0;
  bool reporting_ = false;
};

// Helpers shared by the two halves.
// The Chinese of a word of degree before an adjective (very: 很, too: 太), or nothing.
std::optional<std::string> DegreeWord(std::string_view lemma);
bool IsTag(const std::vector<Unit>& units, std::size_t at, std::size_t end, Tag tag);
bool IsWord(const std::vector<Unit>& units, std::size_t at, std::size_t end, std::string_view lemma);
// Whether the Chinese text ends in a Chinese character (not a Latin word or digit).
bool EndsInChinese(std::string_view text);
bool StartsInChinese(std::string_view text);
// Joins pieces: a space only between a Latin piece and anything but punctuation.
void Append(std::string& out, std::string_view piece);

}  // namespace dictionary
