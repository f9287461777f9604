// The dictionary engine: MB/s of Chinese to English and of English to Chinese on
// 1 MiB of ordinary sentences, against a plain UTF-8 decoding pass over the same
// text (the least any translator does); the time to load the dictionary file against
// reading its bytes; and the resident memory after loading.
// Usage: dictionary_bench [benchmark flags] DICTIONARY_FILE
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "dictionary/characters.h"
#include "dictionary/dictionary.h"

namespace {

// Set in main before any benchmark runs; BM_ReadFile and BM_Load reopen this path on every
// iteration.
std::string g_file;
// Loaded once in main and shared by both translation benchmarks.
std::unique_ptr<Dictionary> g_dictionary;
// Filled by main only after the second memory reading, so these texts do not count toward the
// dictionary's resident size.
std::string g_chinese;
std::string g_english;

const char* const kChinese[] = {
    "我想喝一杯咖啡。", "今天天气很好，我们去公园散步吧！", "请问火车站在哪里？", "这家酒店离机场很近。",
    "政府宣布了新的经济政策。", "总统昨天访问了日本，会见了外国领导人。", "科学家发现了一种新的病毒。",
    "股票市场今天大幅上涨。", "这座城市的人口超过一千万。", "会议将于下周一在上海举行。",
};
const char* const kEnglish[] = {
    "I want to drink a cup of coffee.", "The weather is nice today, let's walk in the park!",
    "Where is the train station?", "The hotel is close to the airport.",
    "The government announced a new economic policy.", "The president visited Japan yesterday.",
    "Scientists have discovered a new virus.", "The stock market rose sharply today.",
    "The city has a population of more than ten million.", "The meeting will be held in Shanghai next Monday.",
};

// About 1 MiB: the sentences over and over, ten to a line.
template <std::size_t N>
std::string Text(const char* const (&sentences)[N]) {
  // The loop stops once the size reaches 1 MiB (1048576 bytes), so the text ends a little over
  // that, at the end of a whole sentence.
  std::string text;
  for (std::size_t i = 0; text.size() < (1u << 20); ++i) {
    text += sentences[i % N];
    // A newline follows every tenth sentence (i = 9, 19, ...).
    if (i % 10 == 9) text += '\n';
  }
  return text;
}

// Reads the second field of /proc/self/statm (resident pages) and multiplies it by the page size;
// gives 0 when the file cannot be opened or parsed.
std::size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void BM_DecodeUtf8(benchmark::State& state) {
  for (auto _ : state) {
    // Summing the code points and handing the sum to DoNotOptimize keeps the compiler from
    // dropping the decoding.
    char32_t sum = 0;
    for (std::size_t at = 0; at < g_chinese.size();) {
      const dictionary::CodePoint point = dictionary::DecodeUtf8(g_chinese, at);
      sum += point.value;
      // The walk moves on by each character's byte size, so it ends only if every decode reports a
      // nonzero size.
      at += point.size;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Counts the same input bytes as BM_ChineseToEnglish, so the two rows compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_chinese.size()));
}
BENCHMARK(BM_DecodeUtf8)->Unit(benchmark::kMillisecond);

void BM_ChineseToEnglish(benchmark::State& state) {
  for (auto _ : state) {
    std::string english = g_dictionary->Translate(g_chinese, Language::kChinese, Language::kEnglish);
    benchmark::DoNotOptimize(english);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_chinese.size()));
}
BENCHMARK(BM_ChineseToEnglish)->Unit(benchmark::kMillisecond);

void BM_EnglishToChinese(benchmark::State& state) {
  for (auto _ : state) {
    std::string chinese = g_dictionary->Translate(g_english, Language::kEnglish, Language::kChinese);
    benchmark::DoNotOptimize(chinese);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_english.size()));
}
BENCHMARK(BM_EnglishToChinese)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(g_file, std::ios::binary);
    // Reads the whole file into memory, the least that any load has to do, as a baseline for
    // BM_Load.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    // The dictionary is destroyed at the end of each iteration, so the time includes its teardown
    // as well as the load.
    auto dictionary = Dictionary::Load(g_file, error);
    benchmark::DoNotOptimize(dictionary);
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Checked after Initialize has removed the benchmark flags, so only the dictionary path should
  // be left.
  if (argc != 2) {
    std::fprintf(stderr, "usage: dictionary_bench [benchmark flags] DICTIONARY_FILE\n");
    return 2;
  }
  g_file = argv[1];
  // Readings taken just before and just after the load, so their difference is the memory that the
  // load added.
  const std::size_t before = ResidentBytes();
  std::string error;
  g_dictionary = Dictionary::Load(g_file, error);
  if (!g_dictionary) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::size_t after = ResidentBytes();
  // Shifting by 20 gives whole MiB, rounded down; for example, 52428800 bytes is reported as 50.
  benchmark::AddCustomContext("resident_mb_after_load", std::to_string(after >> 20));
  benchmark::AddCustomContext("resident_mb_of_the_dictionary", std::to_string((after - before) >> 20));
  g_chinese = Text(kChinese);
  g_english = Text(kEnglish);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
