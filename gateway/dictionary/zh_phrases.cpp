#include "dictionary/zh_phrases.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "dictionary/zh_chunks.h"

namespace dictionary::zh {
namespace {

// Words of the longest clause; a longer run without a mark is cut (no sentence of
// speech or writing runs this long between two marks).
constexpr std::size_t kLongestClause = 80;

bool IsClauseEnd(const Token& token) {
  if (token.part != Part::kPunctuation) return false;
  const std::string_view mark = token.english;
  return mark == "," || mark == "." || mark == "!" || mark == "?" || mark == ";" || mark == ":" || mark == "...";
}

enum class Mark { kNone, kOpening, kClosing };

// Whether a quotation mark or bracket opens or closes; a quotation mark closes the one
// that is open.
Mark MarkOf(const Token& token, bool quoteOpen) {
  if (token.part != Part::kPunctuation) return Mark::kNone;
  if (token.english == "\"" || token.english == "'") return quoteOpen ? Mark::kClosing : Mark::kOpening;
  if (token.english == "(" || token.english == "[") return Mark::kOpening;
  if (token.english == ")" || token.english == "]") return Mark::kClosing;
  return Mark::kNone;
}

bool IsWord(const Phrase& phrase, Part part) {
  return phrase.words.size() == 1 && phrase.words[0].part == part;
}

bool HasHead(const Phrase& phrase) { return phrase.kind == Kind::kVerb && phrase.predicate; }

// 他是去年来北京的, 这件毛衣是我上周在网上买的: 是 ... V 的 says when, where or how
// something was done. The verb is said alone, without 是 and 的, in the past (the caller's);
// a subject after 是 makes the noun phrase before it the object (I bought this sweater).
// Whether the clause was such.
bool JoinShiDe(List<Phrase>& phrases) {
  std::size_t de = phrases.size();
  while (de > 0 && phrases[de - 1].kind == Kind::kParticle && !IsWord(phrases[de - 1], Part::kDe)) --de;
  if (de == 0 || !IsWord(phrases[de - 1], Part::kDe)) return false;
  --de;
  std::size_t be = 0;
  while (be < de && !(phrases[be].kind == Kind::kVerb && phrases[be].words.back().part == Part::kBe)) ++be;
  std::size_t verb = be + 1;
  while (verb < de && !(phrases[verb].kind == Kind::kVerb && phrases[verb].predicate)) ++verb;
  if (be >= de || verb >= de) return false;
  phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(de));
  Phrase& copula = phrases[be];
  copula.words.pop_back();
  copula.predicate = false;
  const bool objectFirst = be > 0 && phrases[be - 1].kind == Kind::kNoun && phrases[be + 1].kind == Kind::kNoun &&
                           phrases[be + 1].words[0].part != Part::kQuestionWord;
  if (copula.words.empty()) {
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(be));
    --verb;
  }
  if (objectFirst) {
    Phrase object = std::move(phrases[be - 1]);
    object.role = Case::kObject;
    phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(verb) + 1, std::move(object));
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(be) - 1);
  }
  return true;
}

// X 和 Y as one noun phrase (JoinCoordinated).
bool IsCoordination(const Phrase& phrase) {
  return phrase.kind == Kind::kNoun && phrase.inner.size() == 2 && phrase.words.size() == 1 &&
         phrase.words[0].part == Part::kConjunction;
}

// Whether a verb group bids (请, 别, 不要): its verb is the clause's, not a relative clause's.
bool Bids(const Phrase& phrase) {
  return std::any_of(phrase.words.begin(), phrase.words.end(),
                     [](const Token& t) { return t.part == Part::kPlease || t.features == "imperative"; });
}

// A noun phrase of a number, demonstrative and measure word and no noun (两张, 一个).
bool IsCountOnly(const Phrase& phrase) {
  return !phrase.words.empty() && phrase.inner.empty() &&
         std::all_of(phrase.words.begin(), phrase.words.end(), [](const Token& t) {
           return t.part == Part::kNumber || t.part == Part::kMeasure || t.part == Part::kDemonstrative;
         });
}

// X 的 Y: X a noun phrase is Y's possessor, X an adjective or a prepositional phrase
// modifies Y, X a verb group (with its subject and adverbials) is a relative clause; a
// 的 with no noun after it says nothing.
void JoinDe(List<Phrase>& phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (!IsWord(phrases[i], Part::kDe)) continue;
    const bool nounAfter = i + 1 < phrases.size() && phrases[i + 1].kind == Kind::kNoun;
    if (!nounAfter || i == 0) {
      phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      continue;
    }
    Phrase& before = phrases[i - 1];
    Phrase noun = std::move(phrases[i + 1]);
    std::size_t first = i - 1;
    // 去北京的票, 两张去北京的票: a verb and its object before 的 with no subject of their
    // own (nothing, a count or another verb before them) make a relative clause.
    // Not a pronoun (输入您的密码: your password), nor after a verb that bids (请确认订单的数量).
    const bool verbAndObject = before.kind == Kind::kNoun && i >= 2 && HasHead(phrases[i - 2]) &&
                               !IsWord(before, Part::kPronoun) && !Bids(phrases[i - 2]) &&
                               (i == 2 || phrases[i - 3].kind != Kind::kNoun || IsCountOnly(phrases[i - 3]));
    // 明天的会议, 下周二的票: a time before 的 is the noun's possessor (tomorrow's meeting).
    if (before.kind == Kind::kTime) {
      before.kind = Kind::kNoun;
      before.determined = true;
    }
    // 您的用户名和密码: the possessor of both is the first's (your username and password).
    if (before.kind == Kind::kNoun && !verbAndObject && IsCoordination(noun)) {
      before.role = Case::kPossessive;
      noun.inner[0].determined = noun.inner[1].determined = true;
      noun.inner[0].inner.insert(noun.inner[0].inner.begin(), std::move(before));
    } else if (before.kind == Kind::kNoun && !verbAndObject) {
      before.role = Case::kPossessive;
      noun.determined = true;
      // 百分之九十的学生, 超过一半的用户: 90% of the students, more than half of the users.
      if (IsShare(before)) {
        noun.plural = true;
      }
      noun.inner.insert(noun.inner.begin(), std::move(before));
    } else if (before.kind == Kind::kVerb && !HasHead(before)) {
      // An adverb or degree word before 的 (很多的): the noun's modifiers.
      List<Token> words = std::move(before.words);
      for (Token& word : noun.words) words.push_back(std::move(word));
      noun.words = std::move(words);
    } else if (before.kind == Kind::kVerb && before.words.back().part == Part::kAdjective &&
               std::all_of(before.words.begin(), before.words.end(),
                           [](const Token& t) { return t.part == Part::kAdjective || t.part == Part::kDegree; })) {
      if (before.words.back().english.find(' ') != std::string::npos) {
        // 靠窗的座位: an adjective of several words follows its noun (a seat by the window).
        before.kind = Kind::kOther;
        noun.inner.push_back(std::move(before));
      } else {
        List<Token> words = std::move(before.words);
        for (Token& word : noun.words) words.push_back(std::move(word));
        noun.words = std::move(words);
      }
    } else if (before.kind == Kind::kVerb || before.kind == Kind::kPreposition || before.kind == Kind::kTime ||
               verbAndObject) {
      // The relative clause reaches back over adverbials to one subject, not past a verb.
      Phrase relative;
      relative.kind = Kind::kRelative;
      if (verbAndObject) --first;  // the verb before the object
      while (first > 0) {
        const Kind kind = phrases[first - 1].kind;
        if (kind == Kind::kVerb && before.kind != Kind::kVerb && !verbAndObject) break;
        if (kind == Kind::kVerb && verbAndObject && HasHead(phrases[first - 1])) break;
        if (kind == Kind::kPreposition || kind == Kind::kTime || kind == Kind::kAdverb ||
            (kind == Kind::kVerb && !HasHead(phrases[first - 1]))) {
          --first;
        } else if (kind == Kind::kNoun && !IsCountOnly(phrases[first - 1])) {
          --first;
          break;
        } else {
          break;
        }
      }
      // 两张去北京的票, 一个靠窗的座位: a count before the clause counts the noun.
      if (first > 0 && phrases[first - 1].kind == Kind::kNoun && IsCountOnly(phrases[first - 1])) {
        --first;
        Phrase& count = phrases[first];
        List<Token> words = std::move(count.words);
        for (Token& word : noun.words) words.push_back(std::move(word));
        noun.words = std::move(words);
        noun.plural = noun.plural || count.plural;
        noun.indefinite = noun.indefinite || count.indefinite;
        noun.determined = noun.determined || count.determined;
        for (std::size_t k = first + 1; k < i; ++k) relative.inner.push_back(std::move(phrases[k]));
      } else {
        for (std::size_t k = first; k < i; ++k) relative.inner.push_back(std::move(phrases[k]));
      }
      if (before.kind == Kind::kPreposition && relative.inner.size() == 1) relative.kind = Kind::kPreposition;
      noun.inner.push_back(std::move(relative));
    } else {
      phrases[i + 1] = std::move(noun);
      phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      continue;
    }
    phrases[first] = std::move(noun);
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(first) + 1, phrases.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    i = first;
  }
}

// X 和 Y: one noun phrase of both, plural.
void JoinCoordinated(List<Phrase>& phrases) {
  for (std::size_t i = 1; i + 1 < phrases.size(); ++i) {
    if (phrases[i].kind != Kind::kConjunction || phrases[i].words[0].english != "and" ||
        phrases[i - 1].kind != Kind::kNoun || phrases[i + 1].kind != Kind::kNoun) {
      continue;
    }
    // 我和我的朋友: the second is a possessor, joined once 的 has made its noun.
    if (i + 2 < phrases.size() && IsWord(phrases[i + 2], Part::kDe)) continue;
    Phrase joined;
    joined.kind = Kind::kNoun;
    joined.plural = true;
    joined.determined = true;
    joined.person = std::min(phrases[i - 1].person, phrases[i + 1].person);
    // 我和朋友: English names the speaker last (my friend and I).
    const bool speakerFirst = phrases[i - 1].person == '1' && !phrases[i - 1].plural && phrases[i + 1].person != '1';
    joined.inner.push_back(std::move(phrases[speakerFirst ? i + 1 : i - 1]));
    joined.words.push_back(std::move(phrases[i].words[0]));
    joined.inner.push_back(std::move(phrases[speakerFirst ? i - 1 : i + 1]));
    phrases[i - 1] = std::move(joined);
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i), phrases.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    --i;
  }
}

// Adverbs, negation and modals before prepositional phrases join the verb after them:
// 不要把衣服扔 don't throw the clothes, 可以用手机付款 can pay with a phone.
void JoinSplitVerbs(List<Phrase>& phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (phrases[i].kind != Kind::kVerb || HasHead(phrases[i])) continue;
    std::size_t j = i + 1;
    while (j < phrases.size() && (phrases[j].kind == Kind::kPreposition || phrases[j].kind == Kind::kTime ||
                                  phrases[j].kind == Kind::kAdverb)) {
      ++j;
    }
    if (j == i + 1 || j >= phrases.size() || phrases[j].kind != Kind::kVerb) continue;
    List<Token> words = std::move(phrases[i].words);
    for (Token& word : phrases[j].words) words.push_back(std::move(word));
    phrases[j].words = std::move(words);
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i));
    --i;
  }
}

// 去爬山, 去购物: go before a verb that says go itself (go hiking, go shopping) says it
// once; the adverbs and negation before 去 stay.
void JoinGoing(List<Phrase>& phrases) {
  for (std::size_t i = 0; i + 1 < phrases.size(); ++i) {
    Phrase& going = phrases[i];
    const Phrase& next = phrases[i + 1];
    if (going.kind != Kind::kVerb || next.kind != Kind::kVerb || going.words.empty() || next.words.empty()) continue;
    const Token& go = going.words.back();
    const auto head = std::find_if(next.words.begin(), next.words.end(), [](const Token& t) { return IsHead(t.part); });
    if (go.chinese != "去" || go.part != Part::kVerb || head == next.words.end() || !head->english.starts_with("go ")) {
      continue;
    }
    going.words.pop_back();
    for (Token& word : phrases[i + 1].words) going.words.push_back(word);
    going.predicate = true;
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

// 最大的城市之一: one of the noun phrase's things, a plural (one of the biggest cities).
void JoinOneOf(List<Phrase>& phrases) {
  for (std::size_t i = 0; i + 1 < phrases.size(); ++i) {
    Phrase& noun = phrases[i];
    if (noun.kind != Kind::kNoun || noun.words.empty() || phrases[i + 1].words.size() != 1 ||
        phrases[i + 1].words[0].chinese != "之一" || IsCoordination(noun)) {
      continue;
    }
    const bool superlative = std::any_of(noun.words.begin(), noun.words.end(),
                                         [](const Token& t) { return t.chinese.starts_with("最"); });
    Token one = phrases[i + 1].words[0];
    const bool possessed = std::any_of(noun.inner.begin(), noun.inner.end(),
                                       [](const Phrase& inner) { return inner.role == Case::kPossessive; });
    one.english = superlative || possessed ? "one of" : "one of the";
    one.part = Part::kDemonstrative;
    one.flags |= kFinished;
    noun.words.insert(noun.words.begin(), one);
    noun.plural = noun.determined = true;
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

bool HasChinese(const Phrase& phrase, std::string_view chinese) {
  return std::any_of(phrase.words.begin(), phrase.words.end(), [chinese](const Token& t) { return t.chinese == chinese; });
}

// Past and future time words: 昨天, 去年, 明天, 将来.
Tense TimeTense(const Phrase& phrase) {
  for (const Token& word : phrase.words) {
    const std::string_view c = word.chinese;
    for (const std::string_view past : {"昨", "去年", "前天", "上周", "上个", "上次", "刚才", "那时", "小时候", "以前",
                                        "前年", "上午", "当时", "上星期", "上半年", "去"}) {
      if (c.starts_with(past) && !(past == "上午" || past == "去")) return Tense::kPast;
    }
    for (const std::string_view future : {"明", "下周", "下个", "下次", "将来", "以后", "后天", "下星期", "今晚", "未来", "下午",
                                          "一会儿"}) {
      if (c.starts_with(future) && future != "下午") return Tense::kFuture;
    }
  }
  return Tense::kPresent;
}

// Whether a verb group with a verb follows phrases[i] in its clause, past one object.
bool VerbFollows(const List<Phrase>& phrases, std::size_t i) {
  std::size_t j = i + 1;
  if (j < phrases.size() && phrases[j].kind == Kind::kNoun) ++j;
  return j < phrases.size() && phrases[j].kind == Kind::kVerb && phrases[j].predicate;
}

bool Counts(const Phrase& phrase) {
  return phrase.kind == Kind::kNoun && std::any_of(phrase.words.begin(), phrase.words.end(), [](const Token& t) {
           return t.part == Part::kNumber || t.part == Part::kMeasure || (t.flags & kDefinite);
         });
}

// 他今年二十八岁, 这瓶水两块五, 这件衬衫多少钱: a noun phrase and a count, a price, a
// question word or a span from…to without a verb between them: be is the verb (he is 28, this bottle of
// water is 2.50 yuan, how much is this shirt).
void SupplyBe(List<Phrase>& phrases) {
  if (phrases.empty() || phrases[0].kind != Kind::kNoun) return;
  std::size_t i = 1;
  while (i < phrases.size() && (phrases[i].kind == Kind::kTime || (phrases[i].kind == Kind::kVerb && !phrases[i].predicate))) {
    ++i;
  }
  const bool asks = i < phrases.size() && !phrases[i].words.empty() && phrases[i].words[0].part == Part::kQuestionWord;
  // 会议从九点到十一点: a span (the meeting is from 9 to 11); 钥匙在桌子下面: a place (the key
  // is under the table).
  const bool span = i < phrases.size() && phrases[i].kind == Kind::kPreposition && !phrases[i].words.empty() &&
                    (phrases[i].words[0].chinese == "从" || phrases[i].words[0].chinese == "在");
  if (i >= phrases.size() || !(Counts(phrases[i]) || asks || span)) return;
  for (const Phrase& phrase : phrases) {
    if (phrase.kind == Kind::kVerb && phrase.predicate) return;
  }
  Token be;
  be.english = "be";
  be.part = Part::kBe;
  be.tag = "be";
  if (phrases[i - 1].kind == Kind::kVerb) {
    phrases[i - 1].words.push_back(std::move(be));
    phrases[i - 1].predicate = true;
    return;
  }
  Phrase verb;
  verb.kind = Kind::kVerb;
  verb.predicate = true;
  verb.words.push_back(std::move(be));
  phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(i), std::move(verb));
}

// Where a locative of time (以后, 之前, 的时候) ends a clause inside the clause: after a
// verb group, with nothing for it to govern (下班以后, 到了机场以后); the size if none.
std::size_t EndOfTimeClause(const List<Phrase>& phrases) {
  int verbs = 0;  // one verb group: a clause of its own; more (可以尝试清除…后): a sequence
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    const Phrase& phrase = phrases[i];
    if (phrase.kind == Kind::kVerb && phrase.predicate) ++verbs;
    if (verbs == 1 && phrase.kind == Kind::kPreposition && phrase.inner.empty() && phrase.words.size() == 1 &&
        phrase.words[0].part == Part::kLocative && phrase.words[0].features == "time") {
      return i;
    }
  }
  return phrases.size();
}

// 我觉得这个主意不错, 他说他明天来: after a verb of thinking or saying, a subject and its
// verb are a clause of their own (I think this idea is good), not the verb's object and a
// second verb; where it starts, or phrases.size(). A question with 吗 asks the first
// (你觉得他会来吗: do you think he will come); one with a question word is left whole.
std::size_t StartOfReportedClause(const List<Phrase>& phrases) {
  const bool questionWord = std::any_of(phrases.begin(), phrases.end(), [](const Phrase& phrase) {
    return std::any_of(phrase.words.begin(), phrase.words.end(), [](const Token& t) { return t.part == Part::kQuestionWord; }) ||
           (!phrase.inner.empty() && !phrase.inner[0].words.empty() && phrase.inner[0].words[0].part == Part::kQuestionWord);
  });
  if (questionWord) return phrases.size();
  for (std::size_t v = 0; v + 2 < phrases.size(); ++v) {
    const Phrase& verb = phrases[v];
    if (verb.kind != Kind::kVerb || !verb.predicate) continue;
    const bool thinks = std::any_of(verb.words.begin(), verb.words.end(), [](const Token& t) {
      return t.part == Part::kVerb && t.features == "thinks";
    });
    if (!thinks || phrases[v + 1].kind != Kind::kNoun) return phrases.size();
    for (std::size_t j = v + 2; j < phrases.size(); ++j) {
      const Kind kind = phrases[j].kind;
      if (kind == Kind::kVerb && phrases[j].predicate) return v + 1;
      if (kind != Kind::kTime && kind != Kind::kPreposition && kind != Kind::kAdverb && kind != Kind::kVerb) break;
    }
    return phrases.size();
  }
  return phrases.size();
}

// The conjunction that opens a clause (如果, 虽然, 因为), or 的话 that closes it and goes to
// its front (问题仍然存在的话: if the problem persists).
void ReadLink(Clause& clause) {
  List<Phrase>& phrases = clause.phrases;
  std::size_t last = phrases.size();
  while (last > 0 && phrases[last - 1].kind == Kind::kParticle) --last;
  if (last > 1 && phrases[last - 1].kind == Kind::kConjunction && phrases[last - 1].words[0].features == "condition") {
    Phrase conjunction = std::move(phrases[last - 1]);
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(last) - 1);
    phrases.insert(phrases.begin(), std::move(conjunction));
    if (clause.subject >= 0 && static_cast<std::size_t>(clause.subject) < last - 1) ++clause.subject;
    if (clause.verb >= 0 && static_cast<std::size_t>(clause.verb) < last - 1) ++clause.verb;
  }
  if (phrases.empty() || phrases.front().kind != Kind::kConjunction) return;
  clause.link = phrases.front().words[0].features;
}

// The phrase at i leaves the clause; the indices of the subject and the verb follow.
void Remove(Clause& clause, std::size_t i) {
  clause.phrases.erase(clause.phrases.begin() + static_cast<std::ptrdiff_t>(i));
  if (clause.subject > static_cast<int>(i)) --clause.subject;
  if (clause.verb > static_cast<int>(i)) --clause.verb;
}

// The clause after a condition says what will be, without 就 (如果下雨，我们就不去了: if it
// rains, we won't go), after a time without 就; after a concession without but, after a
// cause without so.
void FollowLink(Clause& clause, const Clause& before) {
  const std::string_view link = before.link;
  List<Phrase>& phrases = clause.phrases;
  // 我到了机场以后给你打电话: what follows a clause of time or condition says its subject again
  // where it is a pronoun (after I get to the airport, I call you), unless it asks or bids.
  if (clause.subject < 0 && clause.verb >= 0 && before.subject >= 0 && (link == "time" || link == "condition") &&
      clause.question == Question::kNone && IsWord(before.phrases[before.subject], Part::kPronoun) &&
      std::none_of(phrases[clause.verb].words.begin(), phrases[clause.verb].words.end(), [](const Token& t) {
        return t.part == Part::kPlease || t.features == "imperative";
      })) {
    std::size_t at = static_cast<std::size_t>(clause.verb);
    while (at > 0 && (phrases[at - 1].kind == Kind::kTime || phrases[at - 1].kind == Kind::kPreposition ||
                      phrases[at - 1].kind == Kind::kAdverb)) {
      --at;
    }
    phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(at), before.phrases[before.subject]);
    clause.subject = static_cast<int>(at);
    ++clause.verb;
  }
  if (!phrases.empty() && phrases.front().kind == Kind::kConjunction) {
    const std::string_view features = phrases.front().words[0].features;
    if ((link == "concession" && features == "contrast") || (link == "cause" && features == "result") ||
        (link == "condition" && phrases.front().words[0].chinese == "那么")) {
      Remove(clause, 0);
    }
  }
  if (link != "condition" && link != "time") return;
  for (Phrase& phrase : phrases) {
    if (phrase.kind != Kind::kVerb) continue;
    std::erase_if(phrase.words, [](const Token& t) { return t.chinese == "就" || t.chinese == "便"; });
  }
  if (link == "condition" && clause.tense == Tense::kPresent && clause.question == Question::kNone) {
    clause.tense = Tense::kFuture;
  }
}

// 据新华社报道, 据警方介绍: a clause of 据 and its source, then a verb that says how the
// source told it, is "according to" the source; the verb says nothing more.
void DropSourceVerb(List<Phrase>& phrases) {
  if (phrases.size() != 2 || phrases[0].kind != Kind::kPreposition || phrases[0].words.empty() ||
      (phrases[0].words[0].chinese != "据" && phrases[0].words[0].chinese != "根据") || phrases[1].kind != Kind::kVerb ||
      phrases[1].words.size() != 1 || phrases[1].words[0].part != Part::kVerb) {
    return;
  }
  phrases.pop_back();
}

// 有两百人参加了会议, 有很多人在排队: 有 with no subject before a counted noun phrase and
// its verb says only that they exist; English makes them the verb's subject (about 200
// people attended). An adverb of 有 that says how many goes with the count (about), the
// others with the verb (already).
void CountedSubject(List<Phrase>& phrases) {
  if (phrases.size() < 3 || phrases[0].kind != Kind::kVerb || phrases[1].kind != Kind::kNoun ||
      phrases[2].kind != Kind::kVerb || !phrases[2].predicate || phrases[0].words.empty() ||
      phrases[0].words.back().part != Part::kHave || phrases[1].words.empty() ||
      (phrases[1].words[0].part != Part::kNumber && phrases[1].words[0].part != Part::kDemonstrative)) {
    return;
  }
  List<Token>& before = phrases[0].words;
  // Not after a negation or a modal (没有人, 会有人): only adverbs.
  if (std::any_of(before.begin(), before.end() - 1, [](const Token& t) { return t.part != Part::kAdverb; })) return;
  before.pop_back();
  List<Token> count, verb;
  for (Token& word : before) (word.english == "about" ? count : verb).push_back(std::move(word));
  for (Token& word : phrases[1].words) count.push_back(std::move(word));
  for (Token& word : phrases[2].words) verb.push_back(std::move(word));
  phrases[1].words = std::move(count);
  phrases[2].words = std::move(verb);
  phrases.erase(phrases.begin());
}

// 请您回复: please reply; the you that 请 asks is English's unsaid subject.
void DropAskedYou(List<Phrase>& phrases) {
  for (std::size_t i = 0; i + 2 < phrases.size(); ++i) {
    const Phrase& please = phrases[i];
    const Phrase& you = phrases[i + 1];
    if (please.kind == Kind::kVerb && IsWord(please, Part::kPlease) && you.kind == Kind::kNoun && you.inner.empty() &&
        IsWord(you, Part::kPronoun) && you.person == '2') {
      phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return;
    }
  }
}

void ReadClause(Clause& clause, bool questionByRepetition) {
  List<Phrase>& phrases = clause.phrases;
  DropSourceVerb(phrases);
  DropAskedYou(phrases);
  CountedSubject(phrases);
  SupplyBe(phrases);
  ReadLink(clause);
  const bool questionMark = std::any_of(clause.closing.begin(), clause.closing.end(),
                                        [](const Token& t) { return t.english == "?"; });
  // 不去了, 别等了: 了 after a negation other than 没 says that the plan changed, not that
  // something was done; in a clause of time, done before what follows (到了机场以后).
  const bool changedPlan = clause.link == "time" || std::any_of(phrases.begin(), phrases.end(), [](const Phrase& phrase) {
    return phrase.kind == Kind::kVerb && std::any_of(phrase.words.begin(), phrase.words.end(), [](const Token& t) {
             return t.part == Part::kNegation && t.features != "past";
           });
  });
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    Phrase& phrase = phrases[i];
    if (phrase.kind == Kind::kTime && clause.tense == Tense::kPresent) clause.tense = TimeTense(phrase);
    if (phrase.kind == Kind::kParticle && IsWord(phrase, Part::kQuestionParticle)) {
      clause.question = Question::kYesNo;
    }
    // 了 at the end: done, unless it closes an adjective (太贵了: is too expensive).
    if (phrase.kind == Kind::kParticle && IsWord(phrase, Part::kAspect) && phrase.words[0].chinese == "了" &&
        clause.tense == Tense::kPresent && !changedPlan && !(i > 0 && phrases[i - 1].kind == Kind::kVerb &&
                                             phrases[i - 1].words.back().part == Part::kAdjective)) {
      clause.tense = Tense::kPast;
    }
    if (phrase.kind == Kind::kPreposition && HasChinese(phrase, "被")) clause.passive = true;
    if (phrase.kind == Kind::kPreposition && HasChinese(phrase, "比")) clause.comparison = true;
    if (phrase.kind != Kind::kVerb) continue;
    if (clause.verb < 0 && HasHead(phrase)) clause.verb = static_cast<int>(i);
    const auto headWord = std::find_if(phrase.words.begin(), phrase.words.end(), [](const Token& t) { return IsHead(t.part); });
    const bool adjectiveHead = headWord != phrase.words.end() && headWord->part == Part::kAdjective;
    for (std::size_t k = 0; k < phrase.words.size(); ++k) {
      const Token& word = phrase.words[k];
      if (word.part == Part::kAspect && word.chinese == "过") clause.perfect = true;
      if (word.part == Part::kAspect && word.chinese == "了" && clause.tense != Tense::kFuture && !adjectiveHead &&
          !changedPlan) {
        clause.tense = Tense::kPast;
      }
      // 着 on a verb that another follows (笑着说) describes the other: no progressive.
      if (word.part == Part::kAspect && word.chinese == "着" && !VerbFollows(phrases, i)) clause.progressive = true;
      if (word.part == Part::kProgressive) clause.progressive = true;
      if (word.part == Part::kNegation && word.features == "past" && clause.tense == Tense::kPresent &&
          clause.verb == static_cast<int>(i)) {
        clause.tense = Tense::kPast;
      }
      if (word.part == Part::kModal && (word.english == "will")) clause.tense = Tense::kFuture;
      if ((word.part == Part::kHave || word.part == Part::kModal) && word.features == "question") {
        clause.question = Question::kYesNo;
      }
      if (word.part == Part::kBe && word.features == "question") clause.question = Question::kYesNo;
    }
  }
  if (questionByRepetition) clause.question = Question::kYesNo;
  // 最近很忙: recently, it has been so (have been busy).
  const bool recently = std::any_of(phrases.begin(), phrases.end(), [](const Phrase& phrase) {
    return phrase.kind == Kind::kTime && HasChinese(phrase, "最近");
  });
  if (recently && (clause.tense == Tense::kPresent || clause.tense == Tense::kPast)) {
    clause.tense = Tense::kPresent;
    clause.perfect = true;
  }
  // 认识很多年了, 学中文三年了: a length of time and 了 at the end say how long it has been
  // going on (have known each other for many years).
  const bool finalLe = !phrases.empty() && IsWord(phrases.back(), Part::kAspect) && phrases.back().words[0].chinese == "了";
  Phrase* howLong = nullptr;
  for (std::size_t i = 1; finalLe && i < phrases.size(); ++i) {
    Phrase& phrase = phrases[i];
    if ((phrase.kind != Kind::kTime && phrase.kind != Kind::kNoun) || phrase.words.size() < 2) continue;
    const std::string_view unit = phrase.words.back().english;
    const Part count = phrase.words[0].part;
    if ((count == Part::kNumber || count == Part::kDemonstrative) &&
        (unit == "year" || unit == "month" || unit == "week" || unit == "day" || unit == "hour" || unit == "minute")) {
      howLong = &phrase;
    }
  }
  if (howLong && clause.question == Question::kNone && clause.tense == Tense::kPast) {
    clause.tense = Tense::kPresent;
    clause.perfect = true;
    howLong->kind = Kind::kTime;  // for three years
  }
  // 你喝茶还是喝咖啡？: 还是 in a question offers a choice (or), and asks yes or no.
  for (Phrase& phrase : phrases) {
    const bool choice = (phrase.kind == Kind::kVerb && phrase.predicate) || phrase.kind == Kind::kConjunction;
    if (!questionMark || !choice || phrase.words.empty() || phrase.words[0].chinese != "还是") continue;
    phrase.words[0].english = "or";
    if (clause.question == Question::kNone) clause.question = Question::kYesNo;
  }
  // 公司表示，…; 她说：“…”: a verb of saying that ends its clause reports what follows,
  // which English tells in the past (the company said).
  const bool introduces = std::any_of(clause.closing.begin(), clause.closing.end(),
                                      [](const Token& t) { return t.english == "," || t.english == ":"; });
  if (introduces && clause.tense == Tense::kPresent && clause.question == Question::kNone && !clause.progressive &&
      !phrases.empty() && phrases.back().kind == Kind::kVerb &&
      std::any_of(phrases.back().words.begin(), phrases.back().words.end(),
                  [](const Token& t) { return t.part == Part::kVerb && t.features == "reported"; }) &&
      std::none_of(phrases.back().words.begin(), phrases.back().words.end(), [](const Token& t) {
        return t.part == Part::kModal || t.part == Part::kPlease || t.features == "imperative";
      })) {
    clause.tense = Tense::kPast;
  }
  if ((clause.link == "condition" || clause.link == "time") && clause.tense == Tense::kFuture) {
    clause.tense = Tense::kPresent;
  }
  // 你吃饭了吗: a question about something done asks whether it has been done; 已经…了
  // says that it has been (we have already received).
  bool timeWord = false, already = false;
  for (const Phrase& phrase : phrases) {
    timeWord = timeWord || phrase.kind == Kind::kTime;
    if (phrase.kind != Kind::kVerb) continue;
    already = already || std::any_of(phrase.words.begin(), phrase.words.end(), [](const Token& t) {
                return t.chinese == "已经" || t.chinese == "已";
              });
  }
  // 已经在路上了, 已经是经理了: be stays be (is already on the way).
  const bool beHead = clause.verb >= 0 && std::any_of(phrases[clause.verb].words.begin(), phrases[clause.verb].words.end(),
                                                      [](const Token& t) { return t.part == Part::kBe; });
  if ((clause.question == Question::kYesNo || already) && clause.tense == Tense::kPast && !timeWord) {
    clause.tense = Tense::kPresent;
    clause.perfect = !(already && beHead && clause.question == Question::kNone);
  }
  // 订单已发货, 文件已保存: 已 without 了 says as much (has shipped, has been saved).
  if (already && clause.tense == Tense::kPresent && !clause.perfect && !clause.progressive && !timeWord &&
      clause.verb >= 0 && !beHead &&
      std::any_of(phrases[clause.verb].words.begin(), phrases[clause.verb].words.end(),
                  [](const Token& t) { return t.part == Part::kVerb; }) &&
      std::none_of(phrases[clause.verb].words.begin(), phrases[clause.verb].words.end(), [](const Token& t) {
        return t.part == Part::kModal || t.part == Part::kNegation;
      })) {
    clause.perfect = true;
  }
  if (questionMark || clause.question != Question::kNone) {
    for (const Phrase& phrase : phrases) {
      if (!phrase.words.empty() && phrase.words[0].part == Part::kQuestionWord) clause.question = Question::kWord;
      if (phrase.kind == Kind::kPreposition && !phrase.inner.empty() && !phrase.inner[0].words.empty() &&
          phrase.inner[0].words[0].part == Part::kQuestionWord) {
        clause.question = Question::kWord;
      }
    }
  }
  // The subject: the noun phrase before the main verb.
  if (clause.verb > 0) {
    for (int i = clause.verb - 1; i >= 0; --i) {
      if (phrases[i].kind == Kind::kNoun) {
        clause.subject = i;
        break;
      }
      if (phrases[i].kind == Kind::kVerb) break;
    }
  }
  if (clause.subject >= 0) phrases[clause.subject].role = Case::kSubject;
  for (std::size_t i = clause.verb >= 0 ? clause.verb + 1 : phrases.size(); i < phrases.size(); ++i) {
    if (phrases[i].kind != Kind::kNoun) continue;
    phrases[i].role = Case::kObject;
    if (IsCoordination(phrases[i])) {
      for (Phrase& each : phrases[i].inner) each.role = Case::kObject;  // him and me
    }
  }
  // 是 and 有 introduce what they name: a student, a map.
  if (clause.verb >= 0 && static_cast<std::size_t>(clause.verb) + 1 < phrases.size()) {
    const Phrase& verb = phrases[clause.verb];
    Phrase& object = phrases[clause.verb + 1];
    const bool beOrHave = std::any_of(verb.words.begin(), verb.words.end(), [](const Token& t) {
      return t.part == Part::kBe || t.part == Part::kHave;
    });
    // 我们是学生: what a plural subject is, is plural too (we are students).
    const bool be = std::any_of(verb.words.begin(), verb.words.end(), [](const Token& t) { return t.part == Part::kBe; });
    const bool pluralSubject = clause.subject >= 0 ? phrases[clause.subject].plural : clause.sharedPlural;
    const bool counted = std::any_of(object.words.begin(), object.words.end(), [](const Token& t) {
      return t.part == Part::kNumber || t.part == Part::kDemonstrative || t.part == Part::kMeasure ||
             t.part == Part::kPronoun || t.english.starts_with("the ");  // 一家人: the whole family
    });
    if (be && pluralSubject && object.kind == Kind::kNoun && !counted && !IsCoordination(object)) {
      object.plural = true;
    } else if (beOrHave && object.kind == Kind::kNoun && !object.determined) {
      object.indefinite = true;
    }
  }
  // 吧 after a clause whose subject is 我们, or 别 after 我们: let's (not).
  const bool forbidden = clause.verb >= 0 && std::any_of(phrases[clause.verb].words.begin(), phrases[clause.verb].words.end(),
                                                         [](const Token& t) { return t.features == "imperative"; });
  if (clause.subject >= 0 &&
      (forbidden || std::any_of(phrases.begin(), phrases.end(), [](const Phrase& p) { return IsWord(p, Part::kBa); }))) {
    const Phrase& subject = phrases[clause.subject];
    clause.suggestion = subject.words.size() == 1 && subject.person == '1' && subject.plural;
  }
}

// 不但…还, 不仅…而且: not only ..., but also ...; the second clause's 而且 is "but also",
// its 还 or 也 "also" after a "but" of its own.
void NotOnlyButAlso(Clause& clause, const Clause& before) {
  const bool notOnly = std::any_of(before.phrases.begin(), before.phrases.end(), [](const Phrase& phrase) {
    return HasChinese(phrase, "不但") || HasChinese(phrase, "不仅") || HasChinese(phrase, "不光");
  });
  if (!notOnly || clause.phrases.empty()) return;
  Phrase& first = clause.phrases.front();
  if (first.kind == Kind::kConjunction && (HasChinese(first, "而且") || HasChinese(first, "并且"))) {
    first.words[0].english = "but also";
    return;
  }
  if (first.kind != Kind::kVerb || first.words.empty() ||
      (first.words[0].chinese != "还" && first.words[0].chinese != "也")) {
    return;
  }
  first.words[0].english = "also";
  Phrase but;
  but.kind = Kind::kConjunction;
  Token word = first.words[0];
  word.english = "but";
  word.part = Part::kConjunction;
  word.features = {};
  word.flags |= kFinished;
  but.words.push_back(word);
  clause.phrases.insert(clause.phrases.begin(), std::move(but));
  if (clause.verb >= 0) ++clause.verb;
  if (clause.subject >= 0) ++clause.subject;
}

// 你是学生，是不是？ 我们明天见，好吗？: a clause of only 是不是, 对吧, 好吗 and the like
// after another asks the listener to agree (right? OK?).
void AskForAgreement(Clause& clause) {
  std::string said;
  for (const Phrase& phrase : clause.phrases) {
    for (const Token& word : phrase.words) said += word.chinese;
  }
  static constexpr std::string_view kRight[] = {"是不是", "对不对", "对吧", "是吧", "对吗", "是吗", "没错吧"};
  static constexpr std::string_view kOk[] = {"好吗", "好不好", "行吗", "行不行", "可以吗", "好吧"};
  std::string_view english;
  for (const std::string_view tag : kRight) {
    if (said == tag) english = "right";
  }
  for (const std::string_view tag : kOk) {
    if (said == tag) english = "OK";
  }
  if (english.empty()) return;
  Phrase asking;
  asking.kind = Kind::kOther;
  Token word = clause.phrases.front().words.front();
  word.english = english;
  word.part = Part::kOther;
  word.flags |= kFinished;
  asking.words.push_back(word);
  clause.phrases.clear();
  clause.phrases.push_back(std::move(asking));
  clause.question = Question::kNone;
  clause.subject = clause.verb = -1;
  clause.tense = Tense::kPresent;
  clause.perfect = clause.progressive = false;
}

}  // namespace

bool IsShare(const Phrase& phrase) {
  return !phrase.words.empty() && phrase.words.back().part == Part::kNumber &&
         ((phrase.words.back().flags & kFinished) || phrase.words.back().value < 1) &&
         std::all_of(phrase.words.begin(), phrase.words.end() - 1,
                     [](const Token& t) { return t.part == Part::kDemonstrative; });
}

List<Clause> BuildPhrases(List<Token> tokens) {
  List<Clause> clauses;
  Clause clause;
  // The clause's words: a run of the tokens between its marks, chunked where they are.
  std::size_t wordsStart = 0, wordCount = 0;
  bool quoteOpen = false;
  const auto read = [&](Clause& read, bool questionByRepetition) {
    JoinCoordinated(read.phrases);
    const bool past = JoinShiDe(read.phrases);
    JoinSplitVerbs(read.phrases);
    JoinDe(read.phrases);
    JoinOneOf(read.phrases);
    JoinCoordinated(read.phrases);
    JoinGoing(read.phrases);
    ReadClause(read, questionByRepetition);
    if (past && read.tense == Tense::kPresent) read.tense = Tense::kPast;
    clauses.push_back(std::move(read));
  };
  const auto finish = [&] {
    if (wordCount == 0 && clause.opening.empty() && clause.closing.empty()) return;
    bool questionByRepetition = false;
    clause.phrases = Chunk(std::span<Token>(tokens).subspan(wordsStart, wordCount), questionByRepetition);
    // 下班以后我要去超市: a clause of time inside, first of its own (after I get off work,).
    if (const std::size_t end = EndOfTimeClause(clause.phrases); end < clause.phrases.size()) {
      Clause time;
      time.opening = std::move(clause.opening);
      clause.opening.clear();
      time.phrases.push_back(std::move(clause.phrases[end]));
      time.phrases.back().kind = Kind::kConjunction;
      time.phrases.back().words[0].part = Part::kConjunction;
      for (std::size_t i = 0; i < end; ++i) time.phrases.push_back(std::move(clause.phrases[i]));
      clause.phrases.erase(clause.phrases.begin(), clause.phrases.begin() + static_cast<std::ptrdiff_t>(end) + 1);
      if (clause.phrases.empty()) {
        time.closing = std::move(clause.closing);
        clause.closing.clear();
      } else {
        Token comma;
        comma.english = ",";
        comma.part = Part::kPunctuation;
        time.closing.push_back(comma);
      }
      read(time, false);
    }
    if (const std::size_t start = StartOfReportedClause(clause.phrases); start < clause.phrases.size()) {
      Clause thinking;
      thinking.opening = std::move(clause.opening);
      clause.opening.clear();
      for (std::size_t i = 0; i < start; ++i) thinking.phrases.push_back(std::move(clause.phrases[i]));
      clause.phrases.erase(clause.phrases.begin(), clause.phrases.begin() + static_cast<std::ptrdiff_t>(start));
      if (IsWord(clause.phrases.back(), Part::kQuestionParticle)) {
        thinking.phrases.push_back(std::move(clause.phrases.back()));
        clause.phrases.pop_back();
      }
      read(thinking, false);
    }
    if (!clause.phrases.empty() || !clause.opening.empty() || !clause.closing.empty()) read(clause, questionByRepetition);
    clause = Clause{};
    wordCount = 0;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    // A clause is at most so long: the rules that move phrases within one then cost a
    // bounded time each, and a line without marks costs time in proportion to it.
    if (wordCount == kLongestClause) finish();
    const Mark mark = MarkOf(token, quoteOpen);
    if (token.english == "\"" || token.english == "'") quoteOpen = mark == Mark::kOpening;
    if (mark == Mark::kOpening) {
      if (wordCount > 0 || !clause.closing.empty()) finish();
      clause.opening.push_back(token);
    } else if (mark == Mark::kClosing || IsClauseEnd(token)) {
      if (wordCount == 0 && clause.opening.empty() && clause.closing.empty() && !clauses.empty()) {
        clauses.back().closing.push_back(token);
      } else {
        clause.closing.push_back(token);
      }
    } else {
      if (!clause.closing.empty()) finish();
      if (wordCount++ == 0) wordsStart = i;
    }
  }
  finish();
  for (std::size_t c = 1; c < clauses.size(); ++c) {
    AskForAgreement(clauses[c]);
    NotOnlyButAlso(clauses[c], clauses[c - 1]);
  }
  for (std::size_t c = 1; c < clauses.size(); ++c) {
    Clause& clause = clauses[c];
    const Clause& before = clauses[c - 1];
    const bool comma = !before.closing.empty() && (before.closing.back().english == "," || before.closing.back().english == ";");
    if (comma && !before.link.empty()) FollowLink(clause, before);
    if (clause.subject >= 0 || !comma || clause.verb < 0) continue;
    if (before.subject >= 0) {
      clause.sharedPerson = before.phrases[before.subject].person;
      clause.sharedPlural = before.phrases[before.subject].plural;
    } else {
      clause.sharedPerson = before.sharedPerson;
      clause.sharedPlural = before.sharedPlural;
    }
  }
  return clauses;
}

}  // namespace dictionary::zh
