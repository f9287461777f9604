// The rules that turn Chinese sentences into English ones, each with a few cases that
// fail when the rule breaks: counts, numbers and their units, tense and aspect,
// modality and negation, predicates, 的 phrases, the order of adverbials, questions,
// 把 and 被, articles and capitals.
#include <gtest/gtest.h>

#include "built_dictionary.h"

namespace {

struct Case {
  const char* chinese;
  const char* english;
};

void ExpectEnglish(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.chinese), c.english) << c.chinese;
}

TEST(ChineseRulesTest, ACountAndItsMeasureWordMakeThePlural) {
  ExpectEnglish({
      {"三本书", "three books"},          // 本 says nothing after a count
      {"两张票", "two tickets"},
      {"我有两个哥哥。", "I have two older brothers."},  // not WordNet's brethren
      {"他买了两台相机。", "He bought two cameras."},
      {"一杯咖啡", "a cup of coffee"},    // a container stays, one is "a"
      {"这本书", "this book"},
      {"这些书", "these books"},          // a plural demonstrative
      {"孩子们", "children"},             // 们, and an irregular plural
      {"你买了这么多东西！", "You bought so many things!"},  // 这么多: so many, a plural
      {"我有3个苹果", "I have 3 apples"},  // digits count too
      {"这双鞋打八折。", "This pair of shoes is 20% off."},  // a pair of: always more than one
  });
}

TEST(ChineseRulesTest, NumbersAreReadWithWhatTheyMeasure) {
  ExpectEnglish({
      {"零下五度", "five degrees below zero"},
      {"二分之一", "one half"},
      {"等了半个小时。", "Waited for half an hour."},  // 半: half a, half an
      {"百分之九十的学生通过了考试。", "90% of the students passed the exam."},  // a share of: of the
      {"这里的天气很好。", "The weather here is very good."},  // a place before 的: after the noun
      {"我已经重启了好几次。", "I have already restarted several times."},
      {"一千二百三十四", "1,234"},
      {"两个小时", "two hours"},  // one to ten in words
      {"百分之二十", "20%"},
      {"百分之五点八", "5.8%"},   // 点 after 百分之 is a decimal point
      {"今年利润下降了3.5%。", "The profit fell 3.5% this year."},  // the sign stays with its number
      {"大约60％的员工在家工作。", "About 60% of the employees work at home."},  // a full-width sign too
      {"三分之二", "two thirds"},
      {"第三次", "the third time"},
      {"他得了第三名。", "He got third place."},  // 名 after an ordinal: a place
      {"第3名", "third place"},
      {"三月八号是妇女节。", "March 8 is International Women's Day."},  // a date as the subject: no on
      {"我们有多所学校。", "We have several schools."},  // 多 before a measure word
      {"多家公司发布了新产品。", "Several companies released the new product."},  // jieba's 多家 as one word
      {"好几个人来了。", "Several people came."},
      {"你有三封未读邮件。", "You have three unread emails."},
      {"未知错误", "unknown error"},  // 错误 after what it is: an error
      {"一百多个人", "more than 100 individuals"},          // not after a number
      {"一百二十八块", "128 yuan"},
      {"两块五", "2.50 yuan"},    // and five jiao
      {"两块五毛", "2.50 yuan"},
      {"这次考试我得了95分。", "I got 95 points this time exam."},  // a number and 分 that is no clock time: points
      {"八点五分", "8:05"},
      {"门票八十元一张。", "The ticket is 80 yuan each."},   // a count of one after a price: each
      {"苹果十块一斤。", "The apple is ten yuan a jin."},   // a weight is what it costs by
      {"3.2亿元", "320 million yuan"},
      {"两千多块钱", "more than 2,000 yuan"},
  });
}

TEST(ChineseRulesTest, DatesAndClockTimes) {
  ExpectEnglish({
      {"二〇二四年十月一日", "October 1, 2024"},  // a year read digit by digit
      {"5月21日", "May 21"},
      {"1998年8月", "August 1998"},
      {"下午三点半", "3:30 pm"},
      {"我七点起床。", "I get up at seven o'clock."},  // at before a time, after the verb
      {"我每天早上七点起床。", "I get up every day at 7 am."},  // a clock time has at wherever it stands
      {"我们晚上去看电影。", "We go to watch the movie in the evening."},  // a period of the day: in the
      {"我下周一休假。", "I will be on leave next Monday."},  // next Monday, and the future
      {"六个月以后", "After six months"},  // a locative after a time: a preposition before it
  });
}

TEST(ChineseRulesTest, AspectAndTimeWordsGiveTheTense) {
  ExpectEnglish({
      {"他吃了。", "He ate."},                                 // 了: past, irregular from WordNet
      {"他去过上海。", "He has been to Shanghai."},           // 过: has been
      {"他正在做饭。", "He's cooking."},            // 正在: is doing
      {"他还没回来。", "He hasn't come back yet."},           // 还没: not yet
      {"他昨天买了书。", "He bought the book yesterday."},
      {"他明天去北京。", "He will go to Beijing tomorrow."},  // a future time word: will
      {"这家饭馆的菜太咸了。", "This restaurant's food is too salty."},  // 了 after an adjective: no past
      {"你吃饭了吗？", "Have you eaten?"},       // 了 in a yes/no question: has it been done
      {"你昨天吃饭了吗？", "Did you eat yesterday?"},  // unless a time word says when
      {"她笑着说：“没关系。”", "She laughed and said: \"It doesn't matter.\""},  // V着 V: and
      {"他跑回来了。", "He ran back."},  // a complement after the verb
      {"我学中文三年了。", "I have learned Chinese for three years."},  // how long, then 了: has done
      {"他在这里工作两年了。", "He has worked here for two years."},        // worked, not WordNet's wrought
      {"他昨天工作了八个小时。", "He worked for eight hours yesterday."},
      {"航班取消了。", "The flight was canceled."},  // American forms where WordNet's are British
      {"他正在旅行。", "He's traveling."},
      {"对不起，我来晚了。", "Sorry, I'm late."},  // 来晚了: be late
  });
}

TEST(ChineseRulesTest, ModalsKeepTheVerbBare) {
  ExpectEnglish({
      {"我会说英语。", "I can speak English."},  // 会 before a skill: can; 说 a language: speak
      {"他会游泳吗？", "Can he swim?"},
      {"他不想去。", "He doesn't want to go."},  // 不想: 不 and 想, and 去 no complement after it
      {"他是不是不想去？", "Doesn't he want to go?"},
      {"明天会下雨。", "It will rain tomorrow."},
      {"他会来。", "He will come."},
      {"我能去。", "I can go."},
      {"你可以走。", "You can leave."},
  });
}

TEST(ChineseRulesTest, NegationImperativesAndSuggestions) {
  ExpectEnglish({
      {"我不喜欢咖啡。", "I don't like coffee."},  // do-support, contracted
      {"他没去。", "He didn't go."},              // 没: did not
      {"别担心。", "Don't worry."},
      {"别紧张。", "Don't be nervous."},  // an adjective ordered: be, and no feeling of mine
      {"别着急", "Don't worry"},          // 着急 after 别: worry
      {"请小心。", "Please be careful."},
      {"请坐。", "Please sit."},
      {"我们走吧。", "Let's leave."},              // 我们 ... 吧
  });
}

TEST(ChineseRulesTest, AdjectivesAndNounsAsPredicates) {
  ExpectEnglish({
      {"他今年二十八岁。", "He's 28 years old this year."},  // a count or price without a verb: be
      {"这瓶水两块五。", "This bottle of water is 2.50 yuan."},
      {"展览从6月1日至6月15日。", "The exhibition is from June 1 to June 15."},  // a span: be
      {"他从北京来。", "He comes from Beijing."},  // but not beside a verb
      {"服务员也很热情。", "The waiter is also very warm."},  // adverb, degree word, adjective
      {"今天是晴天。", "Today is a sunny day."},             // a time word before 是 is its subject
      {"所有人都必须参加。", "Everyone must attend."},   // no article before everyone
      {"他很高。", "He's very tall."},  // an adjective predicate takes be, contracted after a pronoun
      {"天气很好。", "The weather is very good."},
      {"他是学生。", "He's a student."},  // 是: be, and "a" for what it names
      {"我是老师。", "I'm a teacher."},
      {"他比我高。", "He's taller than me."},  // 比: the comparative and than
  });
}

TEST(ChineseRulesTest, DePhrases) {
  ExpectEnglish({
      {"我的书", "my book"},  // a pronoun's possessive
      {"他们的老师", "their teacher"},
      {"新的书", "new book"},  // an adjective before its noun
      {"我昨天买的书很有意思。", "The book I bought yesterday is very interesting."},  // a relative clause after it
      {"我妹妹在银行工作。", "My younger sister works at the bank."},  // a pronoun before a noun owns it
      {"明天的会议很重要。", "Tomorrow's meeting is very important."},  // a time before 的 owns the noun
      {"请输入您的用户名和密码。", "Please enter your username and password."},  // the possessor of both
      {"请在周一之前确认订单的数量。", "Please confirm the order's amount before Monday."},  // 请 V O 的: no relative clause
      {"该公司第三季度的利润增长了百分之十五。", "The company third quarter's profit grew 15%."},  // jieba's mq: a noun
      {"我要订下周二的票。", "I want to book next Tuesday's ticket."},
  });
}

TEST(ChineseRulesTest, PlaceAndTimeGoAfterTheVerbPhrase) {
  ExpectEnglish({
      {"我在银行工作。", "I work at the bank."},
      {"他从北京来。", "He comes from Beijing."},
      {"我们昨天在公园散步。", "We took a walk at the park yesterday."},
      {"他给我一本书。", "He gives me a book."},  // a preposition with no verb after it is the verb
      {"这家店晚上十点关门。", "This shop closes at 10 pm."},  // a time after a counted noun is its own
      {"这个周末我要去看爷爷奶奶。", "I want to go to see my grandpa grandma this weekend."},  // but a counted time
  });
}

TEST(ChineseRulesTest, APrepositionWithoutItsNoun) {
  ExpectEnglish({
      {"会议在下周一举行。", "The meeting will be held next Monday."},  // 在 before a time says nothing
      {"我在下午三点到。", "I arrive at 3 pm."},
      {"请于本周五之前提交报告。", "Please submit the report before this Friday."},  // 于 as 在
      {"会议将于明天上午九点开始。", "The meeting will start tomorrow at 9 am."},
      {"在晚饭以前，我们去散步。", "Before dinner, we go to take a walk."},  // 在…以前: before
      {"我明天到。", "I will arrive tomorrow."},  // nothing to govern: the verb (arrive)
      {"你到了吗？", "Have you arrived?"},
      {"请在下面输入您的邮箱地址。", "Please enter your mailbox address below."},  // 在 and a locative alone
      {"他在外面等你。", "He waits for you outside."},
      {"钥匙在桌子下面。", "The key is under the table."},  // 在 a place with no verb: be
      {"收据在袋子里。", "The receipt is in the bag."},
  });
}

TEST(ChineseRulesTest, CoordinatedAndPluralPredicates) {
  ExpectEnglish({
      {"我和朋友去看电影。", "The friend and I go to watch the movie."},  // the speaker last
      {"我和他是同事。", "He and I are colleagues."},        // what a plural subject is: plural
      {"我和我的朋友去看电影。", "My friend and I go to watch the movie."},  // a possessor in the second
      {"老师表扬了我和他。", "The teacher praised him and me."},  // each an object
      {"我们是学生。", "We're students."},
      {"他们是我的朋友。", "They're my friends."},
      {"我们是一家人。", "We're the whole family."},  // not what says how many
      {"他是学生。", "He's a student."},
  });
}

TEST(ChineseRulesTest, ATopicBeforeTheSubjectIsTheObject) {
  ExpectEnglish({
      {"这本书我看过了。", "I have seen this book."},
      {"这件事你能帮我问一下吗？", "Can you help me ask this thing?"},  // the last verb's, without one
  });
}

TEST(ChineseRulesTest, FiguresThatAreNearAndShares) {
  ExpectEnglish({
      {"近千名员工参加了培训。", "Nearly 1,000 employees attended the training."},
      {"超过100人受伤。", "More than 100 people are injured."},  // 超过 before a number: more than
      {"全国多个城市的气温超过了40度。", "The whole country several cities' temperature was more than 40 degrees."},  // after its subject: be more than
      {"我们等了近两个小时。", "We waited for nearly two hours."},
      {"超过一半的用户使用手机付款。", "More than half of the users use the phone to pay."},  // a share: of the
      {"一半的人同意。", "Half of the people agree."},
      {"我吃了一半。", "I ate half."},
      {"这个手机卖了一千多万台。", "This phone sold more than 10 million."},  // 多 before 万
      {"这场比赛吸引了五万多名观众。", "This match attracted more than 50,000 spectators."},  // jieba's 多名 after a number
      {"出口同比下降了3%。", "The exports fell 3% year on year."},
      {"截至昨天，", "As of yesterday,"},
  });
}

TEST(ChineseRulesTest, SportsResults) {
  ExpectEnglish({
      {"中国女排以三比一战胜对手。", "China women's volleyball beats the opponent 3-1."},  // 以 a score: no "by"
      {"主队以2比0获胜。", "The host team wins 2-0."},
      {"我们赢了2比0。", "We won 2-0."},  // a score is no one beaten
      {"两队打平了。", "Two teams drew."},
      {"比赛最后打成1比1平。", "The match finally draws 1-1."},  // 平 after a score says nothing
  });
}

TEST(ChineseRulesTest, NewsReportsItsSourcesInThePast) {
  ExpectEnglish({
      {"公司表示，新产品将在下个月上市。", "The company said, the new product will go on sale next month."},
      {"警方称，", "The police said,"},  // before what it reports: said, not called
      {"报告显示，", "The report showed,"},
      {"他说：“我明天来。”", "He said: \"I will come tomorrow.\""},
      {"你说！", "You say!"},                          // nothing reported
      {"我想说，谢谢大家。", "I'd like to say, thank you everyone."},  // a modal keeps its tense
      {"据新华社报道，今年经济增长了5%。", "According to Xinhua News Agency, the economy grew 5% this year."},
      {"据警方介绍，", "According to police,"},  // 据's verb says nothing
  });
}

TEST(ChineseRulesTest, SuperlativesAndOneOf) {
  ExpectEnglish({
      {"这个最便宜。", "This is the cheapest."},  // 最 and an adjective: the superlative
      {"这家店的菜最好吃。", "This shop's food is the most delicious."},
      {"这是最好的办法。", "This is the best way."},  // jieba's 最好: the, no a
      {"这个季节去云南最合适。", "This season goes to Yunnan to be the most suitable."},  // the after to be
      {"北京是中国最大的城市之一。", "Beijing is China one of the biggest cities."},  // 之一: one of, a plural
      {"他是我的好朋友之一。", "He's one of my good friends."},  // before the possessor
      {"原因之一是天气。", "One of the reasons is weather."},  // agreeing as one
  });
}

TEST(ChineseRulesTest, LinkingVerbsTakeTheAdjectiveAsItIs) {
  ExpectEnglish({
      {"我觉得有点冷。", "I feel a bit cold."},  // 觉得 before an adjective: feel, no "to be"
      {"她看起来很高兴。", "She looks very happy."},
      {"这个主意听起来不错。", "This idea sounds good."},
      {"我想去。", "I'd like to go."},  // other verbs: to
      {"这个问题很难回答。", "This problem is very difficult to answer."},  // how hard: to, not and
      {"这个地方很容易找到。", "This place is very easy to find."},
      {"我想喝点水。", "I'd like to drink some water."},  // 点 between a verb and a noun: some
  });
}

TEST(ChineseRulesTest, ThingsDoneAtOnce) {
  ExpectEnglish({
      {"他一边吃饭一边看电视。", "He eats while watching TV."},  // 一边…一边: while doing
      {"她一边听音乐一边做作业。", "She listens to music while doing homework."},
  });
}

TEST(ChineseRulesTest, WhatIsThoughtOrSaidIsAClauseOfItsOwn) {
  ExpectEnglish({
      {"我觉得这个主意不错。", "I think this idea is good."},  // not "this idea to be good"
      {"他说他明天来。", "He says he will come tomorrow."},
      {"我知道你很忙。", "I know you're very busy."},
      {"你觉得他会来吗？", "Do you think he will come?"},  // 吗 asks the first
      {"我知道这件事。", "I know this thing."},             // an object alone stays the object
  });
}

TEST(ChineseRulesTest, Questions) {
  ExpectEnglish({
      {"你是学生吗？", "Are you a student?"},  // 吗: the auxiliary before the subject
      {"你去哪儿？", "Where do you go?"},      // the question word in front, do
      {"你吃什么？", "What do you eat?"},
      {"机场远不远？", "Is the airport far?"},  // A不A
      {"你有没有地图？", "Do you have a map?"},  // 有没有
      {"你是不是生病了？", "Have you gotten sick?"},  // 是不是 before a verb only asks
      {"这是不是你的书？", "Is this your book?"},      // before a noun it is be
      {"你是不是不喜欢这个？", "Don't you like this?"},  // and before a negation, a time, a modal
      {"你们是不是明天出发？", "Will you leave tomorrow?"},
      {"你是不是没吃饭？", "Haven't you eaten?"},
      {"这个东西是什么意思？", "What does this thing mean?"},  // what X means
      {"你叫什么名字？", "What's your name?"},                 // the subject's name
      {"你从哪里来？", "Where do you come from?"},  // from where: where ... from
      {"你喝茶还是喝咖啡？", "Do you drink tea or drink coffee?"},  // 还是 in a question: or
      {"你想喝咖啡还是茶？", "Would you like to drink coffee or tea?"},
      {"你是学生，是不是？", "You're a student, right?"},  // a clause of only 是不是: right?
      {"我们明天见，好吗？", "We will see tomorrow, OK?"},
      {"这个很贵，对吧？", "This is very expensive, right?"},
      {"现在几点了？", "What time is it now?"},
      {"请问火车站怎么走？", "Excuse me how do I get to the train station?"},  // 怎么走: the way to
      {"从这儿到市中心怎么走？", "How do I get to the city center from here?"},
      {"去机场怎么走？", "How do I get to the airport?"},
      {"去机场要多长时间？", "How long does it take to go to the airport?"},  // 要多久: how long it takes
      {"从北京到上海要多久？", "How long does it take from Beijing to Shanghai?"},
  });
}

TEST(ChineseRulesTest, BaAndBei) {
  ExpectEnglish({
      {"我把门关上了。", "I closed the door."},  // 把: the object after the verb
      {"我的钱包被偷了。", "My wallet was stolen."},  // 被: the passive
  });
}

TEST(ChineseRulesTest, ThereIsAndComparisons) {
  ExpectEnglish({
      {"这附近有没有便宜的酒店？", "Is there a cheap hotel near here?"},  // 有 with a place: there is
      {"这里有很多人。", "There are many people here."},
      {"约有200人参加了会议。", "About 200 people attended the meeting."},  // 有 a count and a verb: the subject
      {"有很多人在排队。", "Many people are lining up."},
      {"有人在敲门。", "Someone is knocking on a door."},
      {"太贵了，能便宜一点吗？", "It's too expensive, can it be a little cheaper?"},  // adjective 一点
      {"别担心，会好起来的。", "Don't worry, will get better."},  // adjective 起来
      {"便宜点儿吧。", "It's a little cheaper."},            // 点儿 after an adjective: 一点
      {"这个比那个好多了。", "This is much better than that."},  // adjective 多了: much
      {"他比我高得多。", "He's much taller than me."},          // adjective 得多
      {"他有好多朋友。", "He has many friends."},               // but jieba's 好多: many
      {"天气越来越冷了。", "The weather is colder and colder."},  // 越来越: the comparative twice
      {"这个问题越来越重要。", "This problem is more and more important."},
      {"这件衬衫多少钱？", "How much is this shirt?"},
      {"这个怎么卖？", "How much is this?"},  // 怎么卖: how much, not how does it sell
      {"洗手间在哪里？", "Where is the restroom?"},  // a subject after is: still the
  });
}

TEST(ChineseRulesTest, CountsBeforeRelativeClausesAndDurations) {
  ExpectEnglish({
      {"我想订两张去北京的票。", "I'd like to book two tickets that go to Beijing."},
      {"我要两斤苹果。", "I want two jin of apples."},
      {"我预订了一个双人间，住三个晚上。", "I booked a double room, live for three evenings."},
  });
}

TEST(ChineseRulesTest, FamilyIsTheSubjectsAndVerbsFollowEachOther) {
  ExpectEnglish({
      {"我给妈妈打了个电话。", "I called my mom."},  // family: the subject's, not the
      {"她给儿子买了一件新外套。", "She bought a new coat for her son."},
      {"我跟朋友一起去看电影了。", "I went together with my friend to watch the movie."},  // go takes to
      {"朋友打车帮我们送了过来。", "The friend took a taxi to help us and sent over."},  // help takes a bare verb, then and
  });
}

TEST(ChineseRulesTest, NamesAndTitles) {
  ExpectEnglish({
      {"我叫王芳。", "I'm called Wang Fang."},  // a surname and a given name, in pinyin
      {"王经理让我转告您。", "Manager Wang lets me tell you."},  // a title before the surname
      {"张总，您好。", "Mr. Zhang, hello."},
      {"两张票", "two tickets"},  // after a count 张 is a measure word
      {"他比我高。", "He's taller than me."},  // 高 at the end: no given name
  });
}

TEST(ChineseRulesTest, SubjectsThatChineseLeavesOut) {
  ExpectEnglish({
      {"太贵了，能便宜一点吗？", "It's too expensive, can it be a little cheaper?"},  // an adjective of nothing: it
      {"可以试穿吗？", "Can I try on?"},  // asking what one may do: I
      {"能不能帮我叫一辆出租车？", "Can you help me call a taxi?"},  // what is done to me: you
      {"能不能便宜一点？", "Can it be a little cheaper?"},  // jieba's 不能 after 能: a question too
      {"我有点累，想早点睡觉。", "I'm a bit tired, would like to go to bed early."},  // after a comma: the same subject
      {"很抱歉。", "I'm very sorry."},   // a feeling is the speaker's
      {"你累不累？", "Are you tired?"},  // and asked of the listener
      {"是不是太贵了？", "Is it too expensive?"},  // an adjective asked of nothing: is it
      {"昨天下雨了。", "It rained yesterday."},  // the weather: it
      {"我们别出去了。", "Let's not go out."},    // 我们 and 别: let's not
  });
}

TEST(ChineseRulesTest, ClausesThatConditionConcedeOrGiveACause) {
  ExpectEnglish({
      {"他不仅聪明，而且很努力。", "He not only is intelligent, but also is very hard."},  // 不仅…而且
      {"我不但会说英语，还会说法语。", "I not only can speak English, but can also speak French."},  // 不但…还
      {"我会说英语，还会说法语。", "I can speak English, can still speak French."},  // 还 alone: still
      // A condition in the present, what follows it in the future, without 就; 不...了 is no past.
      {"如果明天下雨，我们就不去爬山了。", "If it rains tomorrow, we won't go hiking."},
      {"问题仍然存在的话，请联系我们。", "If the problem still exists, please contact us."},  // 的话 to the front
      {"虽然他很忙，但是他每天都锻炼。", "Although he's very busy, he exercises every day."},  // no but
      {"因为下雨，所以我们没去。", "Because it rains, we didn't go."},  // no so
      {"由于下雨，比赛推迟了。", "Because it rains, the match was delayed."},  // 由于 before a clause
      {"由于天气原因", "Because of weather reason"},  // and before a noun
      {"受疫情的影响，经济下降了。", "Because of the epidemic situation, the economy fell."},  // 受…影响: why
      {"他受到了很大的影响。", "He received the very big influence."},  // at the end 受 is the verb
  });
}

TEST(ChineseRulesTest, ShiDeAndAlready) {
  ExpectEnglish({
      // 是…的 says when, where or how it was done: the verb alone, in the past.
      {"他是去年来北京的。", "He came to Beijing last year."},
      {"这件毛衣是我上周在网上买的。", "I bought this sweater online last week."},  // a subject after 是
      {"你是什么时候来的？", "When did you come?"},
      {"他是学生。", "He's a student."},  // no verb: 是 stays
      {"我们已经收到了您的付款。", "We have already received your payment."},  // 已经…了: has done
      {"他昨天已经走了。", "He already left yesterday."},  // unless a time says when
      {"您的订单已发货。", "Your order has already shipped."},  // 已 without 了 as well
      {"已有100人报名。", "100 people have already signed up."},
      {"我已经在路上了。", "I'm already on the road."},  // be stays be
      {"他已经很累了。", "He's already very tired."},
      {"你已经到了吗？", "Have you already arrived?"},  // a preposition read as a verb keeps its adverbs
  });
}

TEST(ChineseRulesTest, ClausesOfTimeInsideAClause) {
  ExpectEnglish({
      // A locative of time after a verb ends a clause of its own: first, with a comma.
      {"下班以后我要去超市。", "After getting off work, I want to go to the supermarket."},  // no subject: -ing
      {"出门之前别忘了检查护照。", "Before going out, don't forget to check the passport."},
      {"更新完成后，系统会自动重启。", "After the update finishes, the system will automatically restart."},
      // 了 inside says done before; the pronoun said again in what follows.
      {"我到了机场以后给你打电话。", "After I arrive at the airport, I call you."},
      {"他来的时候我正在吃饭。", "When he comes, I'm eating."},
      {"三天以后", "After three days"},  // after a count of days: a preposition
  });
}

TEST(ChineseRulesTest, HowOftenGoesAfterTheObject) {
  ExpectEnglish({
      {"我去过两次北京。", "I have been to Beijing twice."},  // a count of times ends the noun phrase
      {"这本书我看了三遍。", "I saw this book three times."},
      {"我见过他一次。", "I have seen him once."},
      {"这趟火车在南京停吗？", "Does this train stop in Nanjing?"},  // after a demonstrative a measure word
      {"我刚到家。", "I just arrive at home."},  // home takes no article
      {"他在家工作。", "He works at home."},  // 在家 as 在 and 家: at before a verb
      {"我在家。", "I'm home."},  // and no a
  });
}

TEST(ChineseRulesTest, HowLongAndVerbsThatPartFromTheirObject) {
  ExpectEnglish({
      {"他在北京住了三年。", "He lived in Beijing for three years."},  // how long: for, after the place
      {"我学了两个月中文。", "I learned Chinese for two months."},    // after the object
      {"还剩十分钟。", "Still remain ten minutes."},  // what remain measures: no for
      {"一年有三百六十五天。", "A year has 365 days."},  // a count of time as the subject
      {"我排了一个小时的队。", "I lined up for an hour."},  // 排…队 is 排队 again
      {"你能帮我一个忙吗？", "Can you help me?"},          // 帮…忙, whom it is for after it
      {"他洗了个澡。", "He took a shower."},               // a count of one says nothing
      {"这双鞋打八折。", "This pair of shoes is 20% off."},  // a count alone parts nothing
      {"请带我去这个地址。", "Please take me to go this address."},  // nor a pronoun before a verb
  });
}

TEST(ChineseRulesTest, VerbsAndThePrepositionsOfTheirObjects) {
  ExpectEnglish({
      {"请等我一下。", "Please wait for me."},
      {"我同意你的意见。", "I agree with your opinion."},
      {"她每天晚上都给妈妈打电话。", "She calls her mom every evening."},  // whom one calls: no for
      {"他给我写信了。", "He wrote a letter to me."},                   // whom one writes to: to
      {"我给他发了一封邮件。", "I sent an email to him."},  // after the verb's object as well
      {"我会尽快给您答复。", "I will reply as soon as possible to you."},  // past an adverb too
      {"请把合同发给我。", "Please send the contract to me."},  // jieba's 发给 as 发 and 给
      {"请您在周五之前回复这封邮件。", "Please reply to this email before Friday."},  // 请您: please
      {"如果您需要更多信息，请告诉我。", "If you need more information, please tell me."},  // more, not manier
      {"他跟我借了一百块钱。", "He borrowed 100 yuan from me."},  // whom one borrows from
      {"我跟老师学中文。", "I learn Chinese from the teacher."},
      {"他向老师问了一个问题。", "He asked the teacher a problem."},  // whom one asks: the object
      {"我们将在下周五之前给您答复。", "We will reply to you before next Friday."},  // to whom, before when
      {"我的电脑中了病毒。", "My computer got the virus."},  // 中 before 了: got
      {"很抱歉这么晚才回复您。", "I'm very sorry so to be late only then to reply to you."},  // and in the infinitive
      {"他对音乐很感兴趣。", "He's very interested in music."},  // 对 with an adjective: its preposition
      {"我对这家餐厅的服务很满意。", "I'm very satisfied with this restaurant's service."},  // a possessor's noun
      {"我把书放在会议室的桌子上。", "I put the book on the meeting room's table."},  // before a locative too
      {"他对这个结果很满意。", "He's very satisfied with this result."},
      {"你对这件事负责。", "You're responsible for this thing."},  // a verb that has its own
      {"这个问题对我们很重要。", "This problem is very important to us."},  // else to
      {"这家酒店离机场很近。", "This hotel is very close to the airport."},  // 离 with close: to
      {"我家离学校很远。", "My family is very far from the school."},  // else from
  });
}

TEST(ChineseRulesTest, NounsOnlyPluralAndAdverbsAfterTheVerb) {
  ExpectEnglish({
      {"这条裤子多少钱？", "How much are these trousers?"},
      {"我想退这件衣服。", "I'd like to return these clothes."},
      {"别把衣服扔在地上。", "Don't throw the clothes at the ground."},  // the, though plural
      {"请重新输入。", "Please enter again."},
      {"我马上来。", "I come right away."},
  });
}

TEST(ChineseRulesTest, TimesOfDayAndAdverbsOfTheWholeSentence) {
  ExpectEnglish({
      {"我们去年冬天去了哈尔滨。", "We went to Harbin last winter."},  // a year and a season: last winter
      {"我最近很忙。", "I have been very busy recently."},  // 最近: has been
      {"你最近怎么样？", "How have you been recently?"},
      {"我一会儿给你打电话。", "I will call you in a moment."},  // 一会儿 before the verb: in a moment
      {"等一会儿。", "Wait for a while."},                      // after it: for a while
      {"明年春天我要去日本。", "I want to go to Japan next spring."},
      {"今天早上我很忙。", "I'm very busy this morning."},  // a day and a part of it
      {"昨天晚上下雪了。", "It snowed last night."},
      {"你今天晚上想吃什么？", "What would you like to eat tonight?"},
      {"我们都喜欢他。", "We all like him."},        // 都 of a plural subject: all
      {"所有人都必须参加。", "Everyone must attend."},  // not of everyone
      {"我们去爬山吧。", "Let's go hiking."},           // go before a verb of going: once
      {"我喜欢和朋友一起去爬山。", "I like to go hiking together with my friend."},  // with: the second verb's
  });
}

TEST(ChineseRulesTest, ComplementsAndPlaces) {
  ExpectEnglish({
      {"我找不到钥匙。", "I can't find the key."},  // V不C: cannot
      {"网络连不上了。", "The network can't connect."},  // jieba's one word, or three
      {"我走不动了。", "I can't walk."},
      {"文件打不开。", "The file can't open."},  // 打开 is a word: the verb with its complement
      {"他回不来了。", "He can't come back."},
      {"我的电脑开不了机了。", "My computer can't turn on."},  // 不了 inside a verb and its object
      {"我听不懂。", "I can't understand."},            // 懂: understand, whatever the verb
      {"他昨天来晚了。", "He was late yesterday."},     // 来晚了: be late, in the time said
      {"他住在北京。", "He lives in Beijing."},     // in a named place
      {"你是否同意？", "Do you agree?"},             // 是否: a yes/no question
      {"正在加载", "Loading"},                       // ongoing, without a subject
  });
}

}  // namespace
