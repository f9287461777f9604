#include "dictionary/english_tagger.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace dictionary {

bool Unit::Can(Tag wanted) const {
  for (const Reading& r : readings) {
    if (r.tag == wanted) return true;
  }
  return false;
}

namespace {

bool IsClosedClass(Tag tag) {
  return !(tag == Tag::kNoun || tag == Tag::kVerb || tag == Tag::kAdjective || tag == Tag::kAdverb);
}

bool IsSubjectPronoun(const Unit& u) {
  return u.tag() == Tag::kPronoun &&
         (u.Is("i") || u.Is("you") || u.Is("he") || u.Is("she") || u.Is("it") || u.Is("we") || u.Is("they") ||
          u.Is("this") || u.Is("that") || u.Is("everyone") || u.Is("someone") || u.Is("nobody"));
}

// A verb that an adjective may follow as what the subject is or becomes: looks tired,
// got cold, keep quiet (but came late, stayed late: how).
bool IsLinkingVerb(const Unit& u) {
  static constexpr std::string_view kLinking[] = {"be",    "become", "get",  "look",   "seem", "feel",  "sound",
                                                  "taste", "smell",  "keep", "remain", "turn", "grow", "appear",
                                                  "prove"};
  return std::find(std::begin(kLinking), std::end(kLinking), u.lemma()) != std::end(kLinking);
}

// Where a noun phrase starts or goes on: after a determiner, a possessive, a count or
// an adjective.
bool OpensNoun(const Unit& u) {
  switch (u.tag()) {
    case Tag::kDeterminer:
    case Tag::kPossessive:
    case Tag::kQuantifier:
    case Tag::kNumber:
    case Tag::kAdjective: return true;
    default: return false;
  }
}

bool CanBeBaseVerb(const Unit& u) {
  for (const Reading& r : u.readings) {
    if ((r.tag == Tag::kVerb || r.tag == Tag::kAuxiliary) && r.form == Form::kBase) return true;
  }
  return false;
}

int WeightOf(const Unit& u, Tag tag) {
  int best = 0;
  for (const Reading& r : u.readings) {
    if (r.tag == tag && r.weight > best) best = r.weight;
  }
  return best;
}

// What may follow an imperative verb: an object, a preposition, or nothing.
bool OpensComplement(const Unit* next) {
  if (!next) return true;
  switch (next->readings.empty() ? Tag::kName : next->readings.front().tag) {
    // Police are...: a verb's subject, not an order (are is no noun here).
    case Tag::kAuxiliary:
    case Tag::kModal: return false;
    case Tag::kDeterminer:
    case Tag::kPossessive:
    case Tag::kPronoun:
    case Tag::kPreposition:
    case Tag::kTo:
    case Tag::kNumber:
    case Tag::kQuantifier:
    case Tag::kName:
    case Tag::kMark:
    case Tag::kAdverb:
    case Tag::kTime: return true;
    default: return next->Can(Tag::kNoun) || next->Can(Tag::kDeterminer);
  }
}

// The bonus that the neighbours give a reading.
// `auxiliary` is the auxiliary three words back, for "have not yet seen".
// `inverted`: the auxiliary that opened the clause (Are you..., Can I...) while no verb
// has come since.
double ContextBonus(const Reading& r, const Unit& unit, const Unit* auxiliary, const Unit* before,
                    const Unit* prev, const Unit* next, bool clauseStart, const Unit* inverted) {
  const Tag tag = r.tag;
  const bool verb = tag == Tag::kVerb || tag == Tag::kAuxiliary;
  if (clauseStart) {
    // A modal or auxiliary before its subject asks a question: Can you..., Is there...
    if ((tag == Tag::kModal || tag == Tag::kAuxiliary) && next &&
        (next->Can(Tag::kPronoun) || next->Can(Tag::kDeterminer) || next->Can(Tag::kThere) ||
         next->Can(Tag::kPossessive) || next->readings.empty())) {
      return 4;
    }
    // A clause that opens with a verb's base form is an order: Open the file.
    if (verb && r.form == Form::kBase && next && next->tag() != Tag::kMark && OpensComplement(next)) return 6;
    // Housing prices rose: a noun before a plural noun makes a compound subject.
    if (tag == Tag::kNoun && next && next->tag() != Tag::kMark && next->Can(Tag::kNoun) &&
        !next->Can(Tag::kDeterminer) && !next->Can(Tag::kPronoun)) {
      for (const Reading& n : next->readings) {
        if (n.tag == Tag::kNoun && n.form == Form::kPlural) return 3;
      }
    }
    if (verb && r.form == Form::kIng) return 2;  // a gerund: Learning a language...
    // Red is my favourite colour: before an auxiliary or a modal, the subject.
    if (tag == Tag::kNoun && next && !next->readings.empty() &&
        (next->readings.front().tag == Tag::kAuxiliary || next->readings.front().tag == Tag::kModal)) {
      return 3;
    }
    return 0;
  }
  if (!prev) return 0;
  // A word no table knows (app, Wi-Fi) stands where a noun would.
  const Tag p = prev->tag() == Tag::kUnknown ? Tag::kNoun : prev->tag();
  // After a word of degree an adjective or adverb: very cold, too fast.
  if (p == Tag::kAdverb && (prev->Is("very") || prev->Is("too") || prev->Is("so") || prev->Is("really") ||
                            prev->Is("quite") || prev->Is("extremely"))) {
    if (tag == Tag::kAdjective) return 6;
    if (tag == Tag::kAdverb) return 3;
  }
  // Before an adjective or adverb, a word of degree is an adverb: were very crowded.
  if (tag == Tag::kAdverb && next && (next->Can(Tag::kAdjective) || next->Can(Tag::kAdverb)) &&
      (r.lemma == "very" || r.lemma == "too" || r.lemma == "so" || r.lemma == "really" || r.lemma == "quite" ||
       r.lemma == "pretty" || r.lemma == "extremely" || r.lemma == "more" || r.lemma == "most")) {
    return 6;
  }
  if (OpensNoun(*prev) || p == Tag::kPreposition) {
    if (tag == Tag::kNoun || tag == Tag::kName) return 6;
    if (tag == Tag::kAdjective) return next && (next->Can(Tag::kNoun)) ? 5 : 2;
    if (verb && (r.form == Form::kIng || r.form == Form::kPast) && p != Tag::kAdjective) return 1;
    if (p == Tag::kPreposition && (tag == Tag::kPronoun || tag == Tag::kQuestion || tag == Tag::kDeterminer ||
                                   tag == Tag::kQuantifier || tag == Tag::kPossessive)) {
      return 6;
    }
    if (verb || tag == Tag::kModal) return -8;
  }
  // let us book, let me know: after let and its object, the verb
  if (p == Tag::kPronoun && before && before->Is("let") && verb && r.form == Form::kBase) return 8;
  if (p == Tag::kModal || (p == Tag::kTo && prev->Is("to")) ||
      (p == Tag::kNegation && before && (before->tag() == Tag::kModal || before->Is("do")))) {
    if (verb && r.form == Form::kBase) return 8;
    if (tag == Tag::kNegation || tag == Tag::kAdverb) return 4;
    return -4;
  }
  // Are you okay? Does your dog bite? After an inverted subject, what follows its
  // auxiliary.
  if (inverted && (IsSubjectPronoun(*prev) || p == Tag::kNoun || p == Tag::kName)) {
    if (inverted->tag() == Tag::kModal || inverted->Is("do")) return verb && r.form == Form::kBase ? 8 : 0;
    if (inverted->Is("be")) {
      if (verb && (r.form == Form::kIng || r.form == Form::kPast)) return 6;
      // Is the meeting on Friday?: a preposition with its noun, not an adjective (on: 开着)
      if (tag == Tag::kAdjective && unit.Can(Tag::kPreposition) && next && next->tag() != Tag::kMark) return 0;
      if (tag == Tag::kAdjective) return 6;
      return verb ? -6 : 0;
    }
  }
  if (p == Tag::kAuxiliary || ((p == Tag::kNegation || p == Tag::kAdverb) && before &&
                                (before->tag() == Tag::kAuxiliary ||
                                 (before->tag() == Tag::kNegation && auxiliary)))) {
    const Unit& aux = p == Tag::kAuxiliary ? *prev : before->tag() == Tag::kAuxiliary ? *before : *auxiliary;
    if (aux.Is("do")) {
      if (verb && r.form == Form::kBase) return 8;
      if (tag == Tag::kNegation) return 6;
    } else if (aux.Is("be")) {
      // was cancelled because of the storm, was closed by the police: with its cause or
      // doer after it, what happened to the subject (被取消了), not the state it is in.
      // A feeling (surprised by the news) stays a state.
      const bool feeling = std::any_of(unit.readings.begin(), unit.readings.end(), [](const Reading& o) {
        return o.tag == Tag::kVerb && o.file == kVerbEmotion;
      });
      const bool causeNext = next && !feeling &&
                             (next->word == "by" || next->word == "because of" || next->word == "due to");
      if (causeNext && verb && r.form == Form::kPast) return 8;
      if (causeNext && tag == Tag::kAdjective) return 1;
      // My suitcase is missing.: a common adjective in -ing that ends the clause is
      // what the subject is, not what it is doing.
      constexpr int kCommonAdjective = 30;
      if (tag == Tag::kAdjective && r.weight >= kCommonAdjective && unit.word.ends_with("ing") &&
          (!next || next->tag() == Tag::kMark)) {
        return 7;
      }
      if (verb && (r.form == Form::kIng || r.form == Form::kPast)) return 6;
      // An adjective as likely as the word's other readings (amazing, tired), not
      // a rare one (here, a little-used adjective).
      if (tag == Tag::kAdjective) {
        int others = 0;
        for (const Reading& o : unit.readings) {
          if (o.tag != Tag::kAdjective && !IsClosedClass(o.tag)) others = std::max(others, o.weight);
        }
        // One that SemCor never saw (postponed) is a verb's participle, and so is one no
        // commoner than its verb, unless a state of mind (canceled, but surprised, satisfied).
        const bool verbAsCommon = std::any_of(unit.readings.begin(), unit.readings.end(), [&](const Reading& o) {
          return o.tag == Tag::kVerb && o.form == Form::kPast && o.weight >= r.weight && o.file != kVerbEmotion &&
                 o.file != kVerbCognition && o.file != kVerbStative;
        });
        if (verbAsCommon) return 5;
        return r.weight > 1 && r.weight * 4 >= others ? 6 : 1;
      }
      if (tag == Tag::kNegation) return 6;
      if (verb || tag == Tag::kInterjection) return -6;
    } else if (aux.Is("have")) {
      if (verb && r.form == Form::kPast) return 8;
      if (tag == Tag::kNegation) return 6;
      if (verb) return -6;
    }
  }
  if (IsSubjectPronoun(*prev) || p == Tag::kName || p == Tag::kNoun || p == Tag::kThere) {
    // A verb after its subject; a noun after a noun makes a compound (bus station).
    // A singular noun takes no verb in its base form (a birthday present).
    const bool singular = (p == Tag::kNoun || p == Tag::kName) && prev->form() != Form::kPlural;
    const bool finite = r.form == Form::kThird || r.form == Form::kPast || (r.form == Form::kBase && !singular);
    // A noun inside a noun phrase before a preposition or the end goes on the phrase:
    // a birthday present for my son, the traffic lights and...
    if (p == Tag::kNoun && tag == Tag::kNoun && before && OpensNoun(*before) &&
        (!next || next->tag() == Tag::kMark || next->Can(Tag::kPreposition) || next->Can(Tag::kCoordinator))) {
      return 5;
    }
    // Housing prices rose: a plural noun after a noun, before the verb, ends the compound.
    if (p == Tag::kNoun && tag == Tag::kNoun && r.form == Form::kPlural && next &&
        (next->Can(Tag::kModal) || next->Can(Tag::kAuxiliary) ||
         std::any_of(next->readings.begin(), next->readings.end(), [](const Reading& n) {
           return n.tag == Tag::kVerb && (n.form == Form::kPast || n.form == Form::kBase);
         }))) {
      return 7;
    }
    // She still lives here: an adverb between the subject and a word that may be its
    // verb, not a rare verb (still: to calm).
    if (tag == Tag::kAdverb && IsSubjectPronoun(*prev) && next && next->Can(Tag::kVerb) && r.weight >= 100) return 7;
    // After a singular noun a verb's -s is all but certain: the app crashes.
    if (verb && r.form == Form::kThird && singular) return 6;
    if ((verb && finite) || tag == Tag::kModal) return p == Tag::kNoun ? 4 : 8;
    if (tag == Tag::kNegation) return 2;
  }
  // He no longer smokes, she always works late: after a subject and an adverb, the
  // finite verb.
  if (p == Tag::kAdverb && before && (IsSubjectPronoun(*before) || before->tag() == Tag::kName) && verb &&
      (r.form == Form::kThird || r.form == Form::kPast)) {
    return 6;
  }
  if (p == Tag::kVerb && tag == Tag::kVerb && r.form == Form::kBase) return -3;
  // waited long, worked hard, arrived late: a word that may be either, last after a verb
  // that links to no adjective, says how the verb went.
  if (p == Tag::kVerb && !IsLinkingVerb(*prev) && (!next || next->tag() == Tag::kMark) &&
      unit.Can(Tag::kAdverb) && unit.Can(Tag::kAdjective)) {
    if (tag == Tag::kAdverb) return 6;
    if (tag == Tag::kAdjective) return -2;
  }
  // the man who lives here
  if (p == Tag::kQuestion && (prev->Is("who") || prev->Is("which") || prev->Is("that")) && verb &&
      (r.form == Form::kThird || r.form == Form::kPast)) {
    return 6;
  }
  return 0;
}

void ChooseThat(Unit& unit, const Unit* prev, const Unit* next) {
  Tag tag = Tag::kPronoun;
  if (prev && (prev->tag() == Tag::kVerb || prev->tag() == Tag::kAdjective ||
               (prev->tag() == Tag::kPronoun && (prev->Is("me") || prev->Is("him") || prev->Is("us") ||
                                                 prev->Is("them") || prev->Is("you"))))) {
    tag = Tag::kSubordinator;  // I think that...; sure that...; told me that...
  } else if (prev && (prev->tag() == Tag::kNoun || prev->tag() == Tag::kPronoun)) {
    tag = Tag::kQuestion;  // the book that I bought: a relative pronoun
  } else if (next && next->readings.size() && next->readings.front().tag == Tag::kNoun) {
    tag = Tag::kDeterminer;
  }
  for (const Reading& r : unit.readings) {
    if (r.tag == tag) unit.reading = r;
  }
  if (tag == Tag::kQuestion) unit.reading = {"that", Tag::kQuestion};
}

}  // namespace

void TagUnits(std::vector<Unit>& units) {
  const Unit* inverted = nullptr;
  for (std::size_t i = 0; i < units.size(); ++i) {
    // An auxiliary or modal that opens a clause waits for its verb.
    if (i > 0) {
      const Unit& done = units[i - 1];
      // How much does this shirt cost: a question word may stand before the auxiliary.
      std::size_t before = i - 1;
      if (before > 0 && units[before - 1].tag() == Tag::kQuestion) --before;
      const bool opens = before == 0 || units[before - 1].tag() == Tag::kMark;
      if ((done.tag() == Tag::kAuxiliary || done.tag() == Tag::kModal) && opens) {
        inverted = &done;
      } else if (done.tag() == Tag::kVerb || done.tag() == Tag::kMark || done.tag() == Tag::kAuxiliary ||
                 done.tag() == Tag::kModal || done.tag() == Tag::kThere) {  // Is there: be is the verb
        inverted = nullptr;
      } else if (done.tag() == Tag::kAdjective && i >= 2 &&
                 (units[i - 2].tag() == Tag::kPronoun || units[i - 2].tag() == Tag::kNoun ||
                  units[i - 2].tag() == Tag::kName)) {
        inverted = nullptr;  // Are you sure you want...: be has its complement, a clause may follow
      }
    }
    Unit& unit = units[i];
    const Unit* prev = i > 0 ? &units[i - 1] : nullptr;
    const Unit* before = i > 1 ? &units[i - 2] : nullptr;
    const Unit* auxiliary = i > 2 && units[i - 3].tag() == Tag::kAuxiliary ? &units[i - 3] : nullptr;
    const Unit* next = i + 1 < units.size() ? &units[i + 1] : nullptr;
    const bool clauseStart = !prev || (prev->tag() == Tag::kMark && prev->word != "-") ||
                             (prev->tag() == Tag::kInterjection && prev->Is("please")) ||
                             (prev->tag() == Tag::kSubordinator && !prev->Is("that"));
    // 's: is after a pronoun, else a possessive; a plural's ' is a possessive.
    if (unit.word == "'s" || unit.word == "'") {
      const bool afterPronoun = unit.word == "'s" && prev &&
                                (prev->tag() == Tag::kPronoun || prev->tag() == Tag::kQuestion ||
                                 prev->tag() == Tag::kThere || prev->Is("here"));
      unit.reading = afterPronoun ? Reading{"be", Tag::kAuxiliary, Form::kThird} : Reading{"'s", Tag::kPossessive};
      if (afterPronoun && next) {
        for (const Reading& r : next->readings) {
          // she's gone, she's been: only have goes before been
          if ((r.tag == Tag::kVerb && r.form == Form::kPast && r.lemma != "be") || next->word == "been") {
            unit.reading = {"have", Tag::kAuxiliary, Form::kThird};
          }
        }
      }
      continue;
    }
    if (unit.readings.empty()) {
      unit.reading = {unit.word, unit.capitalised ? Tag::kName : Tag::kUnknown};
      continue;
    }
    if (unit.readings.size() == 1) {
      unit.reading = unit.readings.front();
    } else if (unit.word == "that") {
      ChooseThat(unit, prev, next);
      continue;
    } else if ((unit.word == "this" || unit.word == "these" || unit.word == "those") && unit.Can(Tag::kDeterminer)) {
      // A determiner before a noun or adjective (this shirt), else a pronoun (I like this).
      const Unit* after = i + 2 < units.size() ? &units[i + 2] : nullptr;
      // How much does this cost?: after an inverted do, the last word is the verb
      const bool verbLast = prev && prev->Is("do") && prev->tag() == Tag::kAuxiliary && next && next->Can(Tag::kVerb) &&
                            (!after || after->tag() == Tag::kMark);
      const bool nounNext = next && !verbLast &&
                            (next->Can(Tag::kNoun) || next->Can(Tag::kName) ||
                             (next->Can(Tag::kAdjective) && after && after->Can(Tag::kNoun))) &&
                            !(next->readings.size() && (next->readings.front().tag == Tag::kAuxiliary ||
                                                        next->readings.front().tag == Tag::kModal));
      for (const Reading& r : unit.readings) {
        if (r.tag == (nounNext ? Tag::kDeterminer : Tag::kPronoun)) unit.reading = r;
      }
      continue;
    } else {
      double best = -1e9;
      bool closed = false;
      for (const Reading& r : unit.readings) closed = closed || IsClosedClass(r.tag);
      for (const Reading& r : unit.readings) {
        double bonus = ContextBonus(r, unit, auxiliary, before, prev, next, clauseStart, inverted);
        // A function word keeps its function against a rare noun reading: in, a, I.
        if (r.tag == Tag::kNoun && closed) bonus = std::min(bonus, 0.0);
        const double score = std::log(r.weight + 1.0) + bonus;
        if (score > best) {
          best = score;
          unit.reading = r;
        }
      }
    }
    // "to" before a verb is an infinitive's sign, before anything else a preposition.
    // After a verb that is not one of motion (want to, like to), a modal (would like
    // to) or an adjective (happy to), any verb; elsewhere a verb likelier than a noun.
    if (unit.tag() == Tag::kTo) {
      const bool wantsVerb = prev && ((prev->tag() == Tag::kVerb && prev->reading.file != kVerbMotion) ||
                                      prev->tag() == Tag::kModal || prev->tag() == Tag::kAdjective);
      const bool verbNext = next && CanBeBaseVerb(*next) && !next->Can(Tag::kDeterminer) &&
                            !next->Can(Tag::kPronoun) && !next->Can(Tag::kPossessive) &&
                            (wantsVerb || WeightOf(*next, Tag::kVerb) * 3 >= WeightOf(*next, Tag::kNoun));
      if (!verbNext) unit.reading.tag = Tag::kPreposition;
    }
    // "there" before be is existential; "her" before a noun is a possessive.
    const bool askedThere = prev && prev->tag() == Tag::kAuxiliary && prev->Is("be") && unit.Can(Tag::kThere) &&
                            (i == 1 || (before && before->tag() == Tag::kMark));
    if (askedThere) unit.reading = {"there", Tag::kThere, Form::kBase, 1};  // Is there...?
    if (!askedThere && unit.Is("there") && unit.tag() == Tag::kThere &&
        !(next && (next->Can(Tag::kAuxiliary) || next->Can(Tag::kModal)))) {
      unit.reading = {"there", Tag::kAdverb, Form::kBase, 1};
    }
    // three years old: an age, old its adjective
    if (unit.word == "old" && prev && (prev->Is("year") || prev->Is("month") || prev->Is("week"))) {
      for (const Reading& r : unit.readings) {
        if (r.tag == Tag::kAdjective) unit.reading = r;
      }
    }
    if (unit.word == "her") {
      const bool nounNext = next && (next->Can(Tag::kNoun) || next->Can(Tag::kAdjective)) && !next->Can(Tag::kPreposition);
      unit.reading = nounNext ? Reading{"her", Tag::kPossessive} : Reading{"her", Tag::kPronoun};
    }
  }
}

}  // namespace dictionary
