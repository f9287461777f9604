// English to Chinese through the built dictionary, a table of cases for each stage
// and rule of the pipeline (english_to_chinese.h).
#include <gtest/gtest.h>

#include "built_dictionary.h"
#include "dictionary/english_numbers.h"

namespace {

struct Case {
  const char* text;
  const char* expected;
};

void ExpectChinese(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(ToChinese(c->text), c->expected) << c->text;
}

#define EXPECT_CASES(cases) ExpectChinese(std::begin(cases), std::end(cases))

TEST(EnglishTest, ContractionsAndPossessivesOpenUp) {
  const Case cases[] = {
      {"I don't like coffee.", "我不喜欢咖啡。"},
      {"He can't swim.", "他不会游泳。"},  // can't is can + not; swimming is a skill: 会
      {"She won't come.", "她不会来。"},
      {"I'm tired.", "我很累。"},
      {"I don\u2019t know.", "我不知道。"},  // a typographic apostrophe
      {"Tom's book is new.", "汤姆的书很新。"},
      {"The students' books are here.", "学生们的书在这里。"},
      {"Let's go.", "我们去吧。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, WordsAreReadThroughTheirLemma) {
  const Case cases[] = {
      {"apples", "苹果"},     {"boxes", "盒子"},   {"countries", "国家"}, {"children", "孩子"},
      {"studied", "学习了"},  {"planned", "计划了"}, {"swimming", "游泳"}, {"went", "去了"},
      {"computer", "电脑"},   {"water", "水"},     {"book", "书"},       // a noun where nothing says verb
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, PhrasesAndInterfaceStringsGoWhole) {
  const Case cases[] = {
      {"She gave up.", "她放弃了。"},           // a phrasal verb through its lemma
      {"Please log out.", "请退出登录。"},
      {"I get up at seven.", "我七点起床。"},
      {"I use a credit card.", "我使用一张信用卡。"},  // a compound noun
      {"Thank you.", "谢谢。"},
      {"Select all", "全选"},                    // a software interface's string
      {"File not found", "找不到文件"},
      {"Invalid username or password.", "用户名或密码无效。"},
      {"Stock markets rose for the third day in a row.", "股市第三天连续上涨了。"},  // in a row: 连续
      {"Save changes?", "保存更改？"},           // its question mark kept in Chinese
      {"Loading...", "正在加载……"},
      {"e-mail", "电子邮件"},                    // a phrase with a hyphen
      {"Can you pick me up at six?", "你六点能接我吗？"},  // a phrasal verb around its pronoun
      {"Turn it off.", "关掉它。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, PhrasalVerbsTakeTheirSenseFromTheirObject) {
  const Case cases[] = {
      {"Please turn the radio down.", "请关小收音机。"},  // the object between verb and particle
      {"Could you turn down the volume?", "你能调低音量吗？"},
      {"She turned down the offer.", "她拒绝了报盘。"},  // any other object: the usual sense
      {"He woke me up at six.", "他六点叫醒了我。"},
      {"I woke up at six.", "我六点醒来了。"},  // no object
      {"Take off your shoes, please.", "请脱鞋。"},
      {"The plane took off at noon.", "飞机中午起飞了。"},
      {"I need to pick up my tickets.", "我需要取票。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, CannotTakesTheVerbsOwnForm) {
  const Case cases[] = {
      {"I can't find my keys.", "我找不到钥匙。"},
      {"I couldn't sleep last night.", "我昨晚睡不着。"},
      {"I can't open the file.", "我打不开文件。"},
      {"I can find it.", "我能找到它。"},  // not negated: the modal
      {"I can't swim.", "我不会游泳。"},   // a verb with no such form
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, ALittleAfterAVerbSaysHowMuch) {
  const Case cases[] = {
      {"Turn up the volume a bit.", "把音量调高一点。"},  // right after the verb, its object with 把
      {"Move it a little.", "把它移动一点。"},
      {"I'm a little tired.", "我有点累。"},  // before an adjective: a degree
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, SensesFollowTheirContext) {
  const Case cases[] = {
      {"I take the bus every day.", "我每天坐公交车。"},  // take + bus: 坐
      {"He took a photo.", "他拍照了。"},                 // take a photo: a phrase
      {"She plays the piano.", "她弹钢琴。"},             // play + piano: 弹
      {"He runs a small company.", "他经营一家小公司。"}, // run + company: 经营
      {"The train leaves at 3:30 pm.", "火车下午3点半出发。"},  // leave with no object: 出发
      {"Please find the attached report.", "请查收附件中的报告。"},
      // move: house to a place, an event to a time, a thing from where it is
      {"We moved to London last year.", "我们去年搬到了伦敦。"},
      {"They moved into a new apartment.", "他们搬进了新公寓。"},  // 进 ends the verb, then 了
      // A plural with a sense of its own, still a container's plural before of.
      {"I lost my glasses.", "我丢了眼镜。"},
      {"He wears glasses.", "他戴眼镜。"},
      {"She drank three glasses of water.", "她喝了三杯水。"},
      {"A glass of water, please.", "一杯水。"},
      {"Please enter a valid email address.", "请输入一个有效的电子邮件地址。"},  // enter text: 输入
      {"She still lives in Paris.", "她还住在巴黎。"},  // a common adverb after the subject, not a rare verb
      {"She walks to school every day.", "她每天走路去学校。"},  // walk to a place: on foot, 走路去
      {"Let us walk.", "我们散步吧。"},
      // People move house (搬); a thing moves (移动).
      {"We moved to Shanghai in 2019.", "我们2019年搬到了上海。"},
      {"The company moved to a new office.", "公司搬到了新办公室。"},
      {"The car moved to the left.", "车移动到了左边。"},
      {"The train moved slowly.", "火车慢慢地移动了。"},
      {"The concert was moved to Sunday.", "音乐会被改到了周日。"},
      {"Move the chair to the kitchen.", "把椅子移动到厨房。"},
      {"She quit smoking.", "她戒烟。"},  // quit a habit: 戒, and smoking is its thing, 烟
      {"He quit his job.", "他辞去工作。"},
      // A battery or a phone that dies runs flat; a person dies.
      {"My phone died.", "我的手机没电了。"},
      {"His grandfather died last year.", "他爷爷去年去世了。"},
      {"Can you help me carry these bags?", "你能帮我拿这些包吗？"},  // carry by hand: 拿
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, CommonVocabularyHasItsUsualChinese) {
  const Case cases[] = {
      {"spicy", "辣"},                              // not CC-CEDICT's 刺激性
      {"Where is my wallet?", "我的钱包在哪里？"},    // not 皮夹
      {"Pollution is a big problem.", "污染是一个大问题。"},
      {"The ticket costs ten dollars.", "票要十美元。"},  // a rarer reading of its own: cost as a verb
      {"I like the red.", "我喜欢红色。"},           // red as a noun: 红色, not 丹
      {"The car is red.", "车是红色的。"},             // a colour as a predicate: 是…的, not 很
      {"The closing was sad.", "关门很难过。"},  // closing: no sense as a noun or adjective, the verb's
      {"My smartphone is new.", "我的智能手机很新。"},  // a word WordNet lacks, a noun by our table
      {"Delay is costly.", "延误很昂贵。"},  // a noun before is: its subject, not an order (推迟)
      {"Red is my favourite colour.", "红色是我的最喜欢的颜色。"},  // the subject, not an adjective
      {"I apologise for the delay.", "我为延误道歉。"},  // British spellings take the American's senses
      {"Please analyse the data.", "请分析数据。"},
      {"We had a birthday party.", "我们有一个生日聚会。"},  // a party is a gathering, 聚会
      {"The ruling party won the election.", "执政党赢得了选举。"},  // unless a political one
      {"Let's book a table.", "我们预订一张桌子吧。"},  // after let us, a verb
      {"The video won't play.", "视频不会播放。"},  // a video plays: 播放
      {"I want to talk to you.", "我想要跟你谈。"},  // talk to a person: with them, 跟
      {"Can I speak to the manager?", "我可以跟经理说话吗？"},
      {"Please stop talking.", "请别说话了。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, FormulasOfMailShoppingAndTravel) {
  const Case cases[] = {
      {"Please find attached the report.", "附件是报告，请查收。"},
      {"We apologize for the inconvenience.", "我们对给您带来的不便深表歉意。"},
      {"Please feel free to call me.", "请随时打电话给我。"},  // a phrase that works as a modal
      {"Please confirm your attendance.", "请确认出席。"},
      {"I heard from him yesterday.", "我昨天收到他的消息了。"},  // a verb written around its object
      {"Excuse me, where is the station?", "请问，车站在哪里？"},  // excuse me before a question
      {"Excuse me.", "打扰一下。"},
      {"Have a nice day!", "祝你今天愉快！"},  // a wish said whole
      {"See you next week.", "下周见。"},
      {"I'm writing to confirm the booking.", "特此来信确认预订。"},  // a letter's purpose
      {"I'm afraid I can't come.", "恐怕我不能来。"},  // 恐怕 opens its clause, no comma
      {"I'm afraid I won't be able to attend the workshop.", "恐怕我无法参加研讨会。"},
      {"She is writing a letter.", "她正在写一封信。"},
      {"Good luck!", "祝你好运！"},
      {"I lost my way.", "我迷路了。"},
      {"We went to lunch.", "我们去吃午饭了。"},  // go to a meal: 去吃
      {"We went out for dinner.", "我们出去吃晚饭了。"},
      {"Thank you for coming.", "感谢您来。"},  // thanks for what the one thanked did
      {"Thanks for letting me know.", "谢谢你告诉我。"},
      {"Is it in stock?", "有货吗？"},            // a phrase as a predicate takes no 很
      {"Are you free tonight?", "你今晚有空吗？"},  // free of a person: 有空
      {"The museum is free.", "博物馆是免费的。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, LettersAndServicesSpeakPolitely) {
  const Case cases[] = {
      {"Dear Ms. Chen,", "尊敬的陈女士："},               // a title: 尊敬的, and a colon
      {"Dear customer, thank you for your order.", "尊敬的客户：感谢您的订单。"},
      {"Dear Tom,", "亲爱的汤姆："},                      // a first name: 亲爱的
      {"Your password has been changed.", "您的密码已更改。"},  // a service of the reader's
      {"We will contact you soon.", "我们很快会联系您。"},      // we and you: a business
      {"Could you help me?", "你能帮我吗？"},                 // plain speech stays 你
      {"Dear", "亲爱的"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, WhatChineseLeavesUnsaid) {
  const Case cases[] = {
      {"I lost my wallet.", "我丢了钱包。"},          // the subject's own: no 我的
      {"We sold our house.", "我们卖了房子。"},
      {"Please wash your hands.", "请洗手。"},        // an order's your
      {"He sold my car.", "他卖了我的车。"},          // another's stays
      {"She lost her keys.", "她丢了钥匙。"},           // her after she: her own
      {"They sold their house.", "他们卖了房子。"},
      {"He sold her car.", "他卖了她的车。"},
      {"She wants to sell her car.", "她想要卖车。"},  // in an infinitive, the subject around it
      {"I want to see your photos.", "我想要看到你的照片。"},
      {"She brought a cake.", "她带了一块蛋糕。"},  // a person brings: 带
      // inside, outside with no noun: a place
      {"We stayed inside.", "我们待在里面了。"},
      {"Please wait outside.", "请在外面等。"},
      {"I washed my brother's car.", "我洗了我哥哥的车。"},
      {"Thank you for your help.", "感谢您的帮助。"},  // your after thank you is no order's
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, ItThatNamesNothingIsUnsaid) {
  const Case cases[] = {
      {"It's getting dark.", "越来越暗了。"},       // get before an adjective: a change
      {"I'm getting tired.", "我越来越累了。"},
      {"It's getting colder and colder.", "越来越冷了。"},
      {"It got cold last night.", "昨晚冷了。"},
      {"The screen went black.", "屏幕变黑色了。"},  // a verb of becoming: 变
      {"She became famous.", "她变有名了。"},
      {"He became a doctor.", "他成为了一名医生。"},  // becoming a noun: the verb's own
      {"The meeting went well.", "会议进展顺利了。"},
      {"She got a new job.", "她得到了一个新工作。"},  // get with an object: a verb
      {"It is ten o'clock.", "十点了。"},
      {"It's not your fault.", "不是你的错。"},
      {"What is it?", "它是什么？"},                 // asked about: a thing
      {"It seems that he is right.", "似乎他很对。"},
      // A verb whose sense with "it" is the whole event: pour of rain, matter.
      {"It was pouring when we left.", "我们出发时，在下大雨。"},
      {"It was pouring rain.", "在下大雨。"},
      {"It doesn't matter.", "不要紧。"},
      {"She poured the water.", "她倒了水。"},  // a person pours something
      {"It's time to go home.", "该回家了。"},  // what is due now: 该…了
      {"It is time to say goodbye.", "该说再见了。"},
      // A verb of seeming with like: what seems so, after the verb.
      {"It looks like it will rain.", "看起来会下雨。"},
      {"It looks like rain.", "看起来像雨。"},
      {"It seems like a good idea.", "似乎是好主意。"},
      {"He looks like his father.", "他看起来像他爸爸。"},
      // After be, a day or year with "a" is what it was, its 一 after what describes it.
      {"It's been a long day.", "是漫长的一天。"},
      {"It has been a great year.", "是很棒的一年。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, PhrasesTakeTheirChinesePlaces) {
  const Case cases[] = {
      {"He is a teacher at my school.", "他是我学校的老师。"},  // be + noun + place: the noun's place
      {"I am a student.", "我是一个学生。"},
      {"Here is the receipt.", "在这里是收据。"},               // here is no phrase of place
      {"Could we move the meeting to Friday?", "我们可以把会议改到周五吗？"},  // 把 before 到
      {"He went to the park.", "他去了公园。"},                 // a verb of motion goes there
      {"The app uses your location to show the map.", "应用使用你的位置来显示地图。"},  // purpose: 来
      {"I asked him to come.", "我问他来。"},                   // no purpose after ask
      {"They announced a plan to build a bridge.", "他们宣布了一项建造一座大桥的计划。"},  // the plan's
      {"We often play football on Saturdays.", "我们每周六经常踢足球。"},  // a day before often
      {"I usually get up at seven.", "我通常七点起床。"},                  // a clock time after it
      {"I will not be able to come.", "我无法来。"},
      {"Is the station far from here?", "车站离这里很远吗？"},  // far from after be: the predicate
      {"The hotel is not far from the beach.", "酒店离海滩不远。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, CountsTakeMeasureWordsAndArticlesGo) {
  const Case cases[] = {
      {"four students", "四个学生"},
      {"two tickets", "两张票"},          // two before a measure word: 两
      {"a cup of coffee", "一杯咖啡"},    // a container counts what is in it
      {"three bottles of water", "三瓶水"},
      {"I bought a watermelon.", "我买了一个西瓜。"},  // "a" before an object: 一 and a measure word
      {"this shirt", "这件衬衫"},
      {"these shoes", "这些鞋"},
      {"the cat", "猫"},
      {"We stayed for two nights.", "我们待了两晚。"},  // a noun that is its own measure
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, QuestionsEndInMaOrAskInPlace) {
  const Case cases[] = {
      {"Do you like coffee?", "你喜欢咖啡吗？"},  // do-support goes
      {"Can you help me?", "你能帮我吗？"},
      {"What is your name?", "你的名字是什么？"},  // the question word where its answer goes
      {"Where do you live?", "你住在哪里？"},
      {"Who called you?", "谁打电话给了你？"},
      {"How much is this shirt?", "这件衬衫多少钱？"},
      {"Is there a bank near here?", "这里附近有一家银行吗？"},
      {"The screen is too dark; can you help me?", "屏幕太暗了；你能帮我吗？"},  // 吗 only where it is asked
      {"I don't know where he went.", "我不知道他去哪里。"},  // a question inside a clause: no 吗
      {"Does your dog bite?", "你的狗咬人吗？"},  // the verb of an inverted subject
      {"Are you okay?", "你没事吗？"},
      // How with an adjective asks how much of it: 多 and the adjective, no 是.
      {"How old are you?", "你多大？"},
      {"How tall is he?", "他多高？"},
      {"How big is the room?", "房间多大？"},
      {"Why didn't you call me?", "你为什么没打电话给我？"},  // the negation after the subject
      {"Don't you like it?", "你不喜欢它吗？"},
      {"Is the meeting on Friday?", "会议是周五吗？"},  // what follows be's subject is not its own
      {"Is the book on the table?", "书在桌子上吗？"},
      {"Will you be home tonight?", "你今晚会在家吗？"},  // be home: 在家
      // A clause after sure, glad: what the feeling is about; a wish of the subject's, 要.
      {"Are you sure you want to leave?", "你确定要出发吗？"},
      // An opinion asked: 觉得…怎么样, 怎么看.
      {"What do you think about the new design?", "你觉得新设计怎么样？"},
      {"What do you think of my plan?", "你觉得我的计划怎么样？"},
      {"What do you think?", "你怎么看？"},
      {"Do we have to pay?", "我们必须付款吗？"},  // do before a modal phrase asks
      {"Do you want tea or coffee?", "你想要茶还是咖啡？"},  // a choice asked: 还是, no 吗
      // A question inside: the one asked is said once, and the asking takes no 了.
      {"He asked me where I lived.", "他问我住在哪里。"},
      {"She asked us what we wanted.", "她问我们想要什么。"},
      {"I want tea or coffee.", "我想要茶或咖啡。"},
      {"Cash or card?", "现金还是刷卡？"},
      {"How much does this cost?", "这花费多少？"},  // this before the last verb is its subject
      {"Does he need to come?", "他需要来吗？"},
      {"I am glad you came.", "我很高兴你来了。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, TenseAndAspectBecomeParticles) {
  const Case cases[] = {
      {"I bought a book yesterday.", "我昨天买了一本书。"},
      {"She is reading a book.", "她正在看一本书。"},
      {"I have never seen snow.", "我从来没看到过雪。"},
      {"We will visit China next week.", "我们下周会访问中国。"},
      {"He has already left.", "他已经出发了。"},
      {"I have lived here for ten years.", "我在这里住了十年。"},
      {"I liked it.", "我喜欢它。"},  // a state takes no 了
      {"My laptop keeps freezing.", "我的笔记本电脑一直死机。"},  // keep doing: 一直
      {"I'm looking forward to seeing you.", "我期待看到你。"},  // a phrase noted as a state: no 正在
      // A verb of aspect before a gerund: the gerund's verb is the clause's.
      {"I finished reading the book.", "我看完了书。"},  // finish doing: 完
      {"We started cooking at six.", "我们六点开始做饭。"},
      {"Please stop crying.", "请别哭了。"},  // stop as an order: 别…了
      {"It stopped raining.", "不再下雨了。"},
      {"He gave up smoking last year.", "他去年戒了烟。"},  // a habit given up: 戒烟
      {"He stopped smoking two years ago.", "他两年前戒了烟。"},
      {"I'd like a coffee, please.", "我想要一杯咖啡。"},  // please after a subject says nothing
      // be supposed to: what should be, and in the past what should have been
      {"The weather is supposed to be nice tomorrow.", "天气明天应该宜人。"},
      {"We were supposed to meet at six.", "我们六点本来应该见。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, PerfectProgressiveSaysHowLongWithLe) {
  const Case cases[] = {
      {"Have you been waiting long?", "你等了很久吗？"},  // long after the verb: a length of time
      {"How long have they lived here?", "他们在这里住了多长时间？"},
      {"How long have you been studying Chinese?", "你学习了多长时间中文？"},
      {"We have been talking for an hour.", "我们谈了一个小时。"},
      {"She's been learning the piano since she was five.", "她自从她五岁以来一直在学习钢琴。"},  // 's before been: has
      {"She studied hard.", "她努力地学习了。"},  // last after a verb: an adverb
      {"Keep quiet.", "保持很安静。"},            // after a linking verb: still an adjective
      // hours, years with no count: some, 几个小时, 几年
      {"We talked for hours.", "我们谈了几个小时。"},
      {"They have lived here for years.", "他们在这里住了几年。"},
      {"I have not seen him for months.", "我几个月没看到他。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, ProgressiveWithATimeAheadIsAPlan) {
  const Case cases[] = {
      {"She is working tomorrow.", "她明天要工作。"},
      {"I'm meeting him tonight.", "我今晚要见他。"},
      {"They are flying to Beijing on Friday.", "他们周五要坐飞机到北京。"},  // a day of the week
      {"What are you doing this weekend?", "你这个周末要做什么？"},
      {"He is reading a book now.", "他现在正在看一本书。"},     // now: going on
      {"She was cooking dinner yesterday.", "她昨天在做晚饭。"},  // a past time: going on then
      {"I am not working tomorrow.", "我明天不工作。"},
      {"She is getting married in October.", "她十月要结婚。"},  // a month
      {"They are flying to Rome on May 3.", "他们5月3日要坐飞机到罗马。"},  // a date
      {"I am working this month.", "我这个月正在工作。"},  // this month: going on
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, PassivesTakeBeiForWhatHappened) {
  const Case cases[] = {
      {"My bike was stolen.", "我的自行车被偷了。"},
      {"The bridge was opened by the mayor.", "大桥被市长开通了。"},
      {"The data is stored on the server.", "数据存储在服务器上。"},  // a state: no 被
      {"Two people were injured.", "两个人受伤了。"},  // a verb that is passive in Chinese already
      // A participle that is also a common adjective says what became of the subject:
      // no 被 without a doer, with or without a cause.
      {"The flight was cancelled.", "航班取消了。"},
      {"The meeting was canceled.", "会议取消了。"},  // no commoner as an adjective than as the verb
      {"She was married last year.", "她去年结婚了。"},
      {"The shop was closed on Sunday.", "商店周日关闭了。"},
      {"The game was canceled because of the rain.", "游戏因为雨取消了。"},
      {"The concert was canceled due to bad weather.", "音乐会由于坏天气取消了。"},
      {"She was surprised.", "她很惊讶。"},  // a state of mind stays an adjective
      {"The road was closed by the police.", "路被警方关闭了。"},
      {"The museum is closed on Mondays.", "博物馆每周一关闭。"},  // no cause: a state
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, NegationIsBuMeiOrBie) {
  const Case cases[] = {
      {"I didn't go.", "我没去。"},
      {"Don't worry.", "别担心。"},
      {"I have not finished yet.", "我还没完成。"},
      {"He never eats meat.", "他从不吃肉。"},
      {"I don't have a car.", "我没有车。"},
      {"You don't have to come.", "你不用来。"},  // no need: 不用
      {"You do not need to pay.", "你不用付款。"},
      // A perfect says what has not happened, whatever the verb: 没, though see and wait are states.
      {"She hasn't heard the news.", "她还没听到新闻。"},
      {"He hasn't been waiting long.", "他没等很久。"},
      {"He had not seen her before.", "他没看到她。"},
      {"He didn't know.", "他不知道。"},  // a plain past of a state keeps 不
      // A stretch of time in which nothing happened goes before the negation.
      {"I haven't eaten for two days.", "我两天没吃饭。"},
      {"She didn't sleep for three nights.", "她三晚没睡觉。"},
      // A state that came about (准备好了, 病了) has not: 没, without 了.
      {"The room is not ready.", "房间没准备好。"},
      {"I am not sick.", "我没病。"},
      {"She is sick.", "她病了。"},
      {"He was interested in art.", "他对艺术感兴趣。"},  // a phrase around its object, a state
      {"She is proud of her son.", "她为儿子感到自豪。"},
      {"My wallet is missing.", "我的钱包不见了。"},  // an adjective in -ing that ends the clause
      {"A missing boy.", "一个失踪的男孩。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, AdjectivePredicatesNeedNoBe) {
  const Case cases[] = {
      {"It is cold.", "很冷。"},  // "it" that stands for the weather says nothing
      {"The room is very small.", "房间很小。"},
      {"This dress is too expensive.", "这条裙子太贵了。"},
      {"She is happier than her sister.", "她比她姐姐高兴。"},
      {"This software is free.", "这个软件是免费的。"},
      {"Is it safe to walk at night?", "晚上散步很安全吗？"},  // the infinitive is the subject
      {"She was five.", "她五岁。"},                           // an age
      {"Tom is older than me.", "汤姆比我大。"},               // old of a person: 大
      {"The code is invalid.", "代码无效。"},  // a verdict, no 很
      {"This is too expensive for me.", "这对我来说太贵了。"},  // for a person: in their eyes
      {"It is hard for me.", "对我来说很难。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, TimeAndPlaceGoBeforeTheVerb) {
  const Case cases[] = {
      {"I went to the park yesterday.", "我昨天去了公园。"},
      {"She works in a hospital.", "她在医院里工作。"},
      {"We met at the airport at 3 pm.", "我们下午3点在机场见了。"},
      {"I put the book on the table.", "我把书放在桌子上。"},  // a verb of position: 把, the place after
      {"There are many people in the park.", "公园里有很多人。"},
      {"My sister works at a bank in London.", "我姐姐在伦敦的银行工作。"},  // two places make one
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, ModifiersGoBeforeTheirNounWithDe) {
  const Case cases[] = {
      {"the capital of China", "中国的首都"},
      {"my mother's car", "我妈妈的车"},  // a possessive pronoun before family: no 的
      {"the book that I bought", "我买的书"},
      {"the man who lives here", "住在这里的男人"},
      {"the beautiful garden", "美丽的花园"},
      {"a new policy", "一项新政策"},
      {"about 60% of the staff", "大约60%的员工"},
      {"Ms. Chen is my teacher.", "陈女士是我的老师。"},
      {"I like the blue one.", "我喜欢蓝色的。"},  // a colour before one describes it
      {"Do you have a black one?", "你有一个黑色的吗？"},
      {"The next train leaves at ten.", "下一个火车十点出发。"},  // no 的 after a measure word
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, InfinitivesAndClausesJoin) {
  const Case cases[] = {
      {"I want to go home.", "我想要回家。"},
      {"Click the button to download the file.", "点击按钮下载文件。"},
      {"If it rains, we will stay at home.", "如果下雨，我们会待在家。"},
      {"The app crashed when I opened it.", "我打开它时，应用崩溃了。"},
      {"Could you review the draft and add a comment?", "你能审查草案并添加一篇评论吗？"},
      {"The minister said the new law would help.", "部长表示，新法律会有帮助。"},  // a clause without that
      // told whom, then a clause without that: the clause is what was told
      {"She didn't tell me she was moving to Canada.", "她没告诉我她在搬到加拿大。"},
      {"He told us the meeting was canceled.", "他告诉我们会议取消了。"},
      {"She told me a story.", "她告诉了我一个故事。"},  // two objects, no clause
      {"I'll send you the report.", "我会给你发送报告。"},  // a verb that gives: the person with 给
      {"Can I have the bill, please?", "我可以要账单吗？"},
      // Orders one after another: 然后, or nothing where the second follows at once.
      {"Clear your cache and reload the page.", "清除缓存，然后重新加载页面。"},
      {"Come and see us!", "来看到我们！"},
      {"Could you review the draft and add your comments?", "你能审查草案并添加你的评论吗？"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, ParticlesCountsAndComparisons) {
  const Case cases[] = {
      {"The game was over.", "游戏结束了。"},                  // be with a particle
      {"The website was down for two hours.", "网站出故障了两个小时。"},
      {"Sales were down 10% last year.", "销售额去年下降了10%。"},  // down by an amount: a fall
      {"Profits are up 5%.", "利润上涨5%。"},
      {"He is out.", "他不在。"},                              // a person out: away
      {"What are you up to tonight?", "你今晚打算做什么？"},
      {"She turned the offer down.", "她拒绝了报盘。"},        // a noun object inside a phrasal verb
      {"Put the phone on the table.", "把手机放在桌子上。"},   // but not before a preposition's noun
      {"We have run out of milk.", "我们用完了牛奶。"},        // a participle spelled as the base
      {"Two of them came.", "其中两个来了。"},
      {"Most of them were students.", "他们中的大多数是学生。"},
      {"All of us agreed.", "我们所有人同意。"},
      {"This bag is as big as that one.", "这个包和那个一样大。"},
      {"He is twice as tall as me.", "他比我高一倍。"},
      {"Sales have more than doubled.", "销售额翻了一番多了。"},  // more than a verb says: 多 after it
      {"He no longer smokes.", "他不再吸烟。"},                // a verb after subject and adverb
      {"It's about the new project.", "是关于新项目的。"},
      // A length of time before an adjective measures it; in years before older, an age.
      {"My brother is two years older than me.", "我哥哥比我大两岁。"},
      {"The bus was twenty minutes late.", "公交车晚了二十分钟。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, ClausesOfPurposeTimeAndReport) {
  const Case cases[] = {
      {"To change your password, click the link.", "要更改您的密码，点击链接。"},
      {"How long does it take to get there?", "到那里需要多长时间？"},  // the infinitive is the subject
      {"Whenever I call him, he is busy.", "每当我打电话给他时，他就很忙。"},
      {"The shop is open from 9 am to 6 pm.", "商店从上午9点到晚上6点营业。"},
      {"The meeting has been cancelled.", "会议已经取消了。"},  // no doer: no 被
      {"He has been working here since 2015.", "他自从2015年以来一直在这里工作。"},
      {"He left an hour ago.", "他一个小时前出发了。"},  // a length ago: a point in time
      {"I left my keys in my car.", "我在车里落下了钥匙。"},  // the subject's own: no 我的
      {"The flight was delayed by two hours.", "航班延误了两个小时。"},  // by a length: no doer
      // An official's words are reported with 表示, a person's own with 说.
      // A speaker after what was said goes first, its verb as it introduces the words.
      {"Prices will rise, the minister said.", "部长表示，价格将上涨。"},
      {"The company will cut 500 jobs, a spokesman said on Monday.", "一个新闻发言人周一表示，公司将削减500个工作。"},
      {"The economy is growing, he told reporters.", "他对记者说，经济正在增长。"},
      {"I'm tired, she said.", "她说，我很累。"},
      {"What did the minister say?", "部长说了什么？"},  // what was said, asked: 说
      {"Police said two people were injured.", "警方表示，两个人受伤了。"},
      {"He said that he was tired.", "他说他很累。"},
      {"The company announced that it would cut 500 jobs.", "公司宣布会削减500个工作。"},
      {"He watched TV instead of going out.", "他看了电视而不是出去。"},
      // An order after a clause in front keeps its please, and its verb stays a verb.
      {"If you have any questions, please contact us.", "如果您有任何问题，请联系我们。"},
      {"When you arrive, please call me.", "你到达时，请打电话给我。"},
      {"If it rains, contact him.", "如果下雨，联系他。"},
      {"I was tired, so I went home.", "我很累，所以我回家。"},  // no comma after the last clause
      {"I stayed home because I was sick.", "我待在家了，因为我病了。"},  // stay home: a phrase of its own
      {"Please let us know if you have any questions.", "如果您有任何问题，请告诉我们。"},  // the condition first
      // A pronoun subject said in the clause in front goes unsaid after it.
      {"He went to bed after he finished his homework.", "他完成作业之后，睡觉了。"},
      {"She called me before she left the office.", "她离开办公室之前，打电话给了我。"},
      {"When I got home, my mother was cooking dinner.", "我到家时，我妈妈在做晚饭。"},
      {"The children played outside while their parents cooked dinner.",
       "他们父母做晚饭的时候，孩子们在外面玩了。"},  // outside before a clause: a place
      {"The city will build more charging stations.", "城市将建造更多充电车站。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, NumbersDatesTimesAndMoney) {
  const Case cases[] = {
      {"May 21st", "5月21日"},
      {"January 1, 2024", "2024年1月1日"},
      {"3:30 pm", "下午3点半"},
      {"10:45 am", "上午10点45分"},
      {"seven o'clock", "七点"},
      {"$15", "15美元"},
      {"2.5 million", "250万"},
      {"20 percent", "20%"},
      {"30% off", "打七折"},
      {"one hundred and twenty", "一百二十"},
      {"thirty-five thousand", "三万五千"},
      {"an hour and a half", "一个半小时"},
      {"I was born in 2024.", "我2024年出生。"},
      {"on Monday", "周一"},
      {"next Friday", "下周五"},
      {"My son is three years old.", "我儿子三岁。"},  // an age: 岁, no 是
      // A time after be is what the subject is: 是 and the time.
      {"The meeting is at 3 pm.", "会议是下午3点。"},
      {"My birthday is on May 5.", "我的生日是5月5日。"},
      {"Today is Monday.", "今天是周一。"},
      {"Check-out time is 11 am.", "退房时间是上午11点。"},
      {"It was cold yesterday.", "昨天很冷。"},
      {"He is 30 years old.", "他30岁。"},
      {"The flight takes about 12 hours.", "航班需要大约12个小时。"},  // take a length of time: 需要
      {"The trip took three days.", "旅行需要三天。"},
      {"two and a half hours", "两个半小时"},  // a half after the count: after its measure word
      {"three and a half years", "三年半"},      // or after a noun counted without one
      {"a year and a half", "一年半"},
      {"The train arrives at a quarter past ten.", "火车十点一刻到达。"},  // clock times in words
      {"I left at half past six.", "我六点半出发了。"},
      {"a quarter to nine", "差一刻九点"},
      {"The temperature will reach 35 degrees.", "气温将达到35度。"},
  };
  EXPECT_CASES(cases);
}

TEST(EnglishTest, ChineseNumerals) {
  const std::pair<long long, const char*> cases[] = {
      {0, "零"},     {7, "七"},         {10, "十"},        {12, "十二"},       {20, "二十"},
      {105, "一百零五"}, {110, "一百一十"}, {1001, "一千零一"}, {10000, "一万"}, {10000000, "一千万"},
      {120000, "十二万"}, {100000000, "一亿"},
  };
  for (const auto& [value, chinese] : cases) EXPECT_EQ(dictionary::ChineseNumeral(value), chinese) << value;
}

TEST(EnglishTest, TextNoTableKnowsGoesThrough) {
  const Case cases[] = {
      {"xyzzy", "xyzzy"},
      {"I have 3 apples", "我有3个苹果"},
      {"3.5 and 1,000", "3.5和1,000"},  // numbers as written
      {"café", "café"},
      {"  hello  there ", "  你好，在那里 "},  // the line's own spaces stay
      {"I met Bob in Beijing.", "我在北京见了 Bob。"},  // a name passes through, spaced from Chinese
      {"I met Smith.", "我见了斯密。"},               // a name the dictionary has
      {"unsaved", "未保存的"},                        // un- and a known participle
  };
  EXPECT_CASES(cases);
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(EnglishTest, DeepOrLongSentencesStillTranslate) {
  // Each once crashed on the stack or took time exponential or quadratic in its length.
  const std::pair<std::string, std::string_view> cases[] = {
      {Repeat("the book that I bought ", 3000), "我买的"},  // relative clauses in noun phrases
      {Repeat("a cup of ", 10000) + "tea", "杯"},           // of-phrases in of-phrases
      {Repeat("Tom's ", 20000) + "book", "汤姆的"},         // possessors of possessors
      {Repeat("the ", 50000), ""},                          // determiners with no noun
      {"I have " + Repeat("really ", 50000) + "seen it.", "真"},
  };
  for (const auto& [text, part] : cases) {
    const std::string chinese = ToChinese(text);
    EXPECT_NE(chinese.find(part), std::string::npos) << text.substr(0, 40);
  }
}

TEST(EnglishTest, PunctuationEndingAClauseBecomesChinese) {
  const Case cases[] = {
      {"Hello, world!", "你好，世界！"},
      {"Why? Because.", "为什么？因为。"},
      {"time: now; go", "时间：现在；去"},
      {"(hello)", "(你好)"},  // marks that end no clause stay
  };
  EXPECT_CASES(cases);
}

}  // namespace
