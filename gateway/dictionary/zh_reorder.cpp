#include "dictionary/zh_reorder.h"

#include <algorithm>
#include <iterator>

namespace dictionary::zh {
namespace {

using Phrases = List<Phrase>;

bool Governs(const Phrase& phrase, std::string_view chinese) {
  return phrase.kind == Kind::kPreposition && !phrase.words.empty() && phrase.words[0].chinese == chinese;
}

bool IsSubordinate(const Phrase& phrase) {
  return phrase.kind == Kind::kPreposition && !phrase.inner.empty() && phrase.inner[0].kind == Kind::kRelative;
}

bool AsksQuestion(const Phrase& phrase) {
  if (!phrase.words.empty() && phrase.words[0].part == Part::kQuestionWord) return true;
  return phrase.kind == Kind::kPreposition && !phrase.inner.empty() && AsksQuestion(phrase.inner[0]);
}

bool IsParticle(const Phrase& phrase) { return phrase.kind == Kind::kParticle; }

void MoveTo(Phrases& phrases, std::size_t from, std::size_t to) {
  Phrase moved = std::move(phrases[from]);
  phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(from));
  if (to > from) --to;
  phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

std::size_t EndOfContent(const Phrases& phrases) {
  std::size_t end = phrases.size();
  while (end > 0 && IsParticle(phrases[end - 1])) --end;
  return end;
}

int IndexOfVerb(const Phrases& phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (phrases[i].kind == Kind::kVerb && phrases[i].predicate) return static_cast<int>(i);
  }
  return -1;
}

// The place after the verb phrase at verb: past its object and complements, up to the
// next verb group, conjunction or particle.
std::size_t AfterVerbPhrase(const Phrases& phrases, std::size_t verb) {
  std::size_t end = verb + 1;
  while (end < phrases.size() && (phrases[end].kind == Kind::kNoun || phrases[end].kind == Kind::kAdverb ||
                                  phrases[end].kind == Kind::kOther)) {
    ++end;
  }
  return end;
}

// 把 O V: O after the verb, 把 says nothing.
void MoveBaObject(Phrases& phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (!Governs(phrases[i], "把") || phrases[i].inner.empty()) continue;
    std::size_t verb = i + 1;
    while (verb < phrases.size() && phrases[verb].kind != Kind::kVerb) ++verb;
    if (verb == phrases.size()) return;
    Phrase object = std::move(phrases[i].inner[0]);
    object.role = Case::kObject;
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i));
    phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(verb), std::move(object));
  }
}

// Prepositional phrases before the verb go after its phrase, time phrases to the end of
// the clause, each in their order.
void MoveAdverbials(Phrases& phrases, const Clause& clause) {
  const int verb = IndexOfVerb(phrases);
  if (verb < 0) return;
  Phrases moved;
  std::size_t kept = 0;
  // 今天是星期一: a time word that is the subject stays.
  const bool timeIsSubject = clause.subject < 0 && phrases[verb].words.size() == 1 && phrases[verb].words[0].part == Part::kBe;
  for (std::size_t i = 0; i < static_cast<std::size_t>(verb); ++i) {
    const Phrase& phrase = phrases[i];
    const bool adverbial = (phrase.kind == Kind::kTime && !timeIsSubject) ||
                           (phrase.kind == Kind::kPreposition && !IsSubordinate(phrase) && !AsksQuestion(phrase)) ||
                           (phrase.kind == Kind::kAdverb && !AsksQuestion(phrase));
    if (adverbial) {
      moved.push_back(std::move(phrases[i]));
    } else {
      // 三月八号是妇女节: the date is the subject, without its "on".
      if (phrase.kind == Kind::kTime && static_cast<int>(i) + 1 == verb) {
        phrases[i].kind = Kind::kNoun;
        phrases[i].determined = true;
      }
      if (kept != i) phrases[kept] = std::move(phrases[i]);
      ++kept;
    }
  }
  const std::size_t verbAt = kept;
  for (std::size_t i = verb; i < phrases.size(); ++i, ++kept) {
    if (kept != i) phrases[kept] = std::move(phrases[i]);
  }
  phrases.resize(kept);
  std::size_t insertAt = AfterVerbPhrase(phrases, verbAt);
  // Time phrases go last, prepositional phrases before them, whom it is for or to first
  // (给您答复: reply to you before Friday).
  std::stable_partition(moved.begin(), moved.end(), [](const Phrase& p) { return p.kind != Kind::kTime; });
  std::stable_partition(moved.begin(), moved.end(), [](const Phrase& p) {
    return Governs(p, "给") || Governs(p, "向") || Governs(p, "对");
  });
  std::size_t timeAt = EndOfContent(phrases);
  for (Phrase& phrase : moved) {
    const std::size_t at = phrase.kind == Kind::kTime ? timeAt : insertAt;
    phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(at), std::move(phrase));
    ++timeAt;
    if (phrases[at].kind != Kind::kTime) ++insertAt;
  }
}

// "With" someone or something between two verbs is the second's (喜欢和朋友一起去爬山: like
// to go hiking with friends): it goes after that verb's phrase. Other prepositions after
// a verb complete it (坐在院子里听: sit in the yard and listen).
void MoveInnerAdverbials(Phrases& phrases) {
  const int first = IndexOfVerb(phrases);
  if (first < 0) return;
  // From the end, so that a phrase moves once and several keep their order.
  for (std::size_t i = phrases.size(); i-- > static_cast<std::size_t>(first) + 1;) {
    if (phrases[i].kind != Kind::kPreposition || IsSubordinate(phrases[i]) || AsksQuestion(phrases[i]) ||
        phrases[i].words.empty() || phrases[i].words[0].part != Part::kPreposition ||
        !phrases[i].words[0].english.starts_with("with") || phrases[i - 1].kind != Kind::kVerb) {
      continue;
    }
    std::size_t verb = i + 1;
    while (verb < phrases.size() && phrases[verb].kind == Kind::kPreposition) ++verb;
    if (verb >= phrases.size() || phrases[verb].kind != Kind::kVerb || !phrases[verb].predicate) continue;
    MoveTo(phrases, i, AfterVerbPhrase(phrases, verb));
  }
}

// 给妈妈打电话, 给他写信: whom one calls is the object of call, whom one writes, sends,
// replies or explains to takes to, not for; 跟我借, 向老师学: whom one borrows or learns
// from takes from, 向老师问 whom one asks is the object of ask. The phrase follows the
// verb, or the verb and its object (给他发了一封邮件: sent an email to him).
void CallOrWriteTo(Phrases& phrases) {
  for (std::size_t i = 1; i < phrases.size(); ++i) {
    Phrase& to = phrases[i];
    const bool give = Governs(to, "给");
    const bool from = Governs(to, "跟") || Governs(to, "向");
    if ((!give && !from) || to.inner.empty()) continue;
    std::size_t at = i - 1;
    while (at > 0 && phrases[at].kind == Kind::kAdverb) --at;  // 尽快给您答复: as soon as possible
    if (at > 0 && phrases[at].kind == Kind::kNoun) --at;
    const Phrase& verb = phrases[at];
    if (verb.kind != Kind::kVerb || !verb.predicate) continue;
    const auto head = std::find_if(verb.words.begin(), verb.words.end(), [](const Token& t) { return t.part == Part::kVerb; });
    if (head == verb.words.end()) continue;
    const std::string_view english = head->english;
    const bool objectOfVerb = give ? english == "call" || english == "phone" || english == "email" || english == "text"
                                   : english == "ask";
    if (objectOfVerb) {
      Phrase object = std::move(to.inner[0]);
      object.role = Case::kObject;
      to = std::move(object);
      if (at + 1 != i) MoveTo(phrases, i, at + 1);
    } else if (give && (english.starts_with("write") || english.starts_with("send") || english == "reply" ||
                        english == "answer" || english == "explain" || english == "introduce" || english == "show")) {
      to.words[0].english = "to";
    } else if (from && (english == "borrow" || english == "learn" || english == "buy" || english == "rent")) {
      to.words[0].english = "from";
    }
  }
}

// 对音乐很感兴趣, 对结果很满意: what a feeling or attitude is towards takes the preposition
// that the adjective wants in English (interested in music, satisfied with the result);
// 离 with close is to.
void TowardsTakesTheAdjectivesPreposition(Phrases& phrases) {
  struct Towards {
    std::string_view head;
    std::string_view preposition;
  };
  static constexpr Towards kTowards[] = {
      {"interested", "in"},   {"satisfied", "with"},  {"strict", "with"},      {"angry", "with"},
      {"disappointed", "with"}, {"patient", "with"},  {"familiar", "with"},    {"careful", "with"},
      {"responsible", "for"}, {"be afraid", "of"},    {"afraid", "of"},        {"proud", "of"},
      {"curious", "about"},   {"worried", "about"},   {"optimistic", "about"}, {"serious", "about"},
      {"confident", "about"}, {"enthusiastic", "about"}, {"allergic", "to"},   {"full of confidence", "in"},
      {"be responsible for", ""},  // the verb has its preposition
  };
  for (std::size_t i = 1; i < phrases.size(); ++i) {
    Phrase& towards = phrases[i];
    const Phrase& verb = phrases[i - 1];
    const bool distance = Governs(towards, "离");
    if ((!Governs(towards, "对") && !distance) || towards.inner.empty() || verb.kind != Kind::kVerb || !verb.predicate) {
      continue;
    }
    const auto head = std::find_if(verb.words.begin(), verb.words.end(), [](const Token& t) {
      return t.part == Part::kAdjective || t.part == Part::kVerb;
    });
    if (head == verb.words.end()) continue;
    // 离机场很近: close to the airport (and far from it, as 离 says).
    if (distance) {
      if (head->english == "close" || head->english == "near") towards.words[0].english = "to";
      continue;
    }
    for (const Towards& entry : kTowards) {
      if (head->english == entry.head) towards.words[0].english = entry.preposition;
    }
  }
}

// Whether a noun phrase counts how often (两次, 三遍).
bool IsFrequency(const Phrase& phrase) {
  if (phrase.kind != Kind::kNoun || phrase.words.size() != 2 || phrase.words[0].part != Part::kNumber) return false;
  const std::string_view measure = phrase.words[1].chinese;
  return measure == "次" || measure == "遍" || measure == "趟";
}

// 学了两个月中文, 去过两次北京: how long and how often go after the object (studied
// Chinese for two months, have been to Beijing twice).
void DurationAfterObject(Phrases& phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (!IsFrequency(phrases[i]) || phrases[i].words[0].value != 2) continue;
    phrases[i].words[0].english = "twice";
    phrases[i].words[0].flags |= kFinished;
    phrases[i].words.pop_back();
  }
  for (std::size_t i = 1; i + 1 < phrases.size(); ++i) {
    const Phrase& duration = phrases[i];
    const bool frequency = IsFrequency(duration) || (duration.kind == Kind::kNoun && duration.words.size() == 1 &&
                                                     duration.words[0].english == "twice");
    if ((duration.kind == Kind::kTime || frequency) && phrases[i - 1].kind == Kind::kVerb && !duration.words.empty() &&
        (duration.words[0].part == Part::kNumber) && phrases[i + 1].kind == Kind::kNoun) {
      std::swap(phrases[i], phrases[i + 1]);
      ++i;
    }
  }
}

// Noun phrase, pronoun, verb: the first is the topic, English's object.
void MoveTopic(Phrases& phrases) {
  if (phrases.size() < 3 || phrases[0].kind != Kind::kNoun || phrases[1].kind != Kind::kNoun ||
      phrases[1].words.empty() || phrases[1].words[0].part != Part::kPronoun || phrases[2].kind != Kind::kVerb) {
    return;
  }
  phrases[0].role = Case::kObject;
  // 这件事你能帮我问一下: of verbs in a row, the topic is the last one's object when it
  // has none of its own (can you help me ask about this).
  std::size_t verb = 2, end = AfterVerbPhrase(phrases, 2);
  while (end < phrases.size() && phrases[end].kind == Kind::kVerb && phrases[end].predicate) {
    verb = end;
    end = AfterVerbPhrase(phrases, verb);
  }
  if (verb != 2 && end != verb + 1) verb = 2;  // the last verb has its object: the first takes the topic
  MoveTo(phrases, 0, AfterVerbPhrase(phrases, verb));
}

// The phrase that asks, to the front (after a conjunction).
void FrontQuestionWord(Phrases& phrases, const Clause& clause) {
  if (clause.question != Question::kWord) return;
  const int verb = IndexOfVerb(phrases);
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (!AsksQuestion(phrases[i])) continue;
    // 谁来了: who came, the subject asks.
    if (static_cast<int>(i) < verb && phrases[i].kind == Kind::kNoun) return;
    std::size_t front = 0;
    while (front < phrases.size() && (phrases[front].kind == Kind::kConjunction ||
                                      (!phrases[front].words.empty() && phrases[front].words[0].part == Part::kInterjection))) {
      ++front;
    }
    // 在哪儿: where, not at where; 从哪儿: where ... from, the preposition at the end.
    if (phrases[i].kind == Kind::kPreposition && !phrases[i].inner.empty() &&
        phrases[i].inner[0].words[0].features == "place") {
      const bool from = Governs(phrases[i], "从");
      Phrase where = std::move(phrases[i].inner[0]);
      phrases[i] = std::move(where);
      if (from) {
        Phrase stranded;
        stranded.kind = Kind::kAdverb;
        Token word;
        word.english = "from";
        word.part = Part::kLateAdverb;
        word.flags = kFinished;
        stranded.words.push_back(word);
        phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(EndOfContent(phrases)), std::move(stranded));
      }
    }
    MoveTo(phrases, i, front);
    return;
  }
}

// 一起, 再, 先 inside the verb group: a phrase of their own after the verb phrase.
void MoveLateAdverbs(Phrases& phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (phrases[i].kind != Kind::kVerb) continue;
    Phrase late;
    late.kind = Kind::kAdverb;
    auto& words = phrases[i].words;
    for (auto it = words.begin(); it != words.end();) {
      if (it->part == Part::kLateAdverb && words.size() > 1) {
        late.words.push_back(std::move(*it));
        it = words.erase(it);
      } else {
        ++it;
      }
    }
    if (late.words.empty()) continue;
    const std::size_t at = AfterVerbPhrase(phrases, i);
    phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(at), std::move(late));
  }
}

// 这是什么意思: what does this mean; the question asks what X means, not what meaning X is.
void AskWhatItMeans(Phrases& phrases) {
  for (std::size_t i = 0; i + 1 < phrases.size(); ++i) {
    Phrase& verb = phrases[i];
    Phrase& object = phrases[i + 1];
    if (verb.kind != Kind::kVerb || verb.words.empty() || verb.words.back().part != Part::kBe ||
        object.words.size() != 2 || object.words[0].chinese != "什么" || object.words[1].chinese != "意思") {
      continue;
    }
    verb.words.back().part = Part::kVerb;
    verb.words.back().english = "mean";
    object.words.pop_back();
  }
}

// 你叫什么名字: what is your name; the name asked for is the subject's.
void AskTheName(Phrases& phrases) {
  for (std::size_t i = 1; i + 1 < phrases.size(); ++i) {
    Phrase& subject = phrases[i - 1];
    Phrase& verb = phrases[i];
    Phrase& object = phrases[i + 1];
    if (subject.kind != Kind::kNoun || subject.words.size() != 1 || subject.words[0].part != Part::kPronoun ||
        verb.kind != Kind::kVerb || verb.words.empty() || verb.words.back().chinese != "叫" ||
        object.words.size() != 2 || object.words[0].chinese != "什么" || object.words[1].chinese != "名字") {
      continue;
    }
    Phrase owner = std::move(subject);
    owner.role = Case::kPossessive;
    subject = Phrase{};
    subject.kind = Kind::kNoun;
    subject.determined = true;
    subject.words.push_back(std::move(object.words[1]));
    subject.inner.push_back(std::move(owner));
    object.words.pop_back();
    verb.words.back().part = Part::kBe;
    verb.words.back().english = "be";
  }
}

// 火车站怎么走, 从这儿到市中心怎么走, 去机场怎么走: how do I get to the place, asked first
// (and 去 or 到 before the place says nothing more).
void AskTheWay(Phrases& phrases) {
  std::size_t end = EndOfContent(phrases);
  if (end < 3) return;
  const std::size_t how = end - 2, place = end - 3;
  if (phrases[how].words.size() != 1 || phrases[how].words[0].chinese != "怎么" || phrases[end - 1].kind != Kind::kVerb ||
      phrases[end - 1].words.size() != 1 || phrases[end - 1].words[0].chinese != "走" ||
      phrases[place].kind != Kind::kNoun) {
    return;
  }
  phrases[how].words[0].english = "how do I get to";
  phrases[how].words[0].flags |= kFinished;
  phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(end) - 1);
  Phrase destination = std::move(phrases[place]);
  destination.role = Case::kObject;
  Phrase asking = std::move(phrases[how]);
  phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(place), phrases.begin() + static_cast<std::ptrdiff_t>(how) + 1);
  if (place > 0 && phrases[place - 1].kind == Kind::kVerb && phrases[place - 1].words.size() == 1 &&
      (phrases[place - 1].words[0].chinese == "去" || phrases[place - 1].words[0].chinese == "到")) {
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(place) - 1);
  }
  std::size_t front = 0;
  while (front < phrases.size() && (phrases[front].kind == Kind::kConjunction ||
                                    (!phrases[front].words.empty() && phrases[front].words[0].part == Part::kInterjection))) {
    ++front;
  }
  phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(front), std::move(destination));
  phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(front), std::move(asking));
}

// 去机场要多长时间, 从北京到上海要多久: how long it takes (to do it), asked first; the
// rest is what it takes to do, not a question of its own.
void AskHowLongItTakes(Clause& clause) {
  Phrases& phrases = clause.phrases;
  const std::size_t end = EndOfContent(phrases);
  if (end < 3 || clause.subject >= 0) return;  // 你要多久: how long someone needs
  Phrase& takes = phrases[end - 2];
  Phrase& howLong = phrases[end - 1];
  if (takes.kind != Kind::kVerb || takes.words.size() != 1 ||
      (takes.words[0].chinese != "要" && takes.words[0].chinese != "需要") || howLong.words.size() != 1 ||
      (howLong.words[0].chinese != "多长时间" && howLong.words[0].chinese != "多久")) {
    return;
  }
  const bool doing = phrases[0].kind == Kind::kVerb && phrases[0].predicate;
  howLong.words[0].english = doing ? "how long does it take to" : "how long does it take";
  howLong.words[0].flags |= kFinished;
  howLong.kind = Kind::kOther;
  Phrase asking = std::move(howLong);
  phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(end) - 2, phrases.begin() + static_cast<std::ptrdiff_t>(end));
  phrases.insert(phrases.begin(), std::move(asking));
  clause.question = Question::kNone;
  clause.tense = Tense::kPresent;
  clause.subject = -1;
}

void ReorderPhrases(Phrases& phrases, const Clause& clause) {
  AskTheWay(phrases);
  AskTheName(phrases);
  AskWhatItMeans(phrases);
  MoveBaObject(phrases);
  MoveTopic(phrases);
  MoveLateAdverbs(phrases);
  DurationAfterObject(phrases);
  MoveAdverbials(phrases, clause);
  MoveInnerAdverbials(phrases);
  CallOrWriteTo(phrases);
  TowardsTakesTheAdjectivesPreposition(phrases);
  FrontQuestionWord(phrases, clause);
  for (Phrase& phrase : phrases) {
    for (Phrase& inner : phrase.inner) {
      for (Phrase& deeper : inner.inner) {
        if (deeper.kind == Kind::kRelative) ReorderPhrases(deeper.inner, Clause{});
      }
      if (inner.kind == Kind::kRelative) ReorderPhrases(inner.inner, Clause{});
    }
  }
}

}  // namespace

void Reorder(Clause& clause) {
  AskHowLongItTakes(clause);
  ReorderPhrases(clause.phrases, clause);
  // The phrases moved: find the subject and the verb again.
  clause.verb = IndexOfVerb(clause.phrases);
  clause.subject = -1;
  for (int i = clause.verb - 1; i >= 0; --i) {
    const Kind kind = clause.phrases[i].kind;
    if (kind == Kind::kNoun && !AsksQuestion(clause.phrases[i])) {
      clause.subject = i;
      break;
    }
    if (kind == Kind::kVerb) break;
  }
  if (clause.subject < 0 && clause.verb > 0 && clause.phrases[0].kind == Kind::kNoun && clause.question == Question::kWord &&
      AsksQuestion(clause.phrases[0]) && clause.phrases[0].role == Case::kSubject) {
    clause.subject = 0;
  }
}

}  // namespace dictionary::zh
