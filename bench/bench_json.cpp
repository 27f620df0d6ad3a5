// JSON reading and compact writing next to nlohmann-json, RapidJSON (its DOM document,
// default flags) and simdjson (its DOM parser, reused as it is meant to be) on the same
// inputs: the saved game record of a six-category board (about 3 KB), a generated 1 MB
// document, 1 MB of small numbers, long strings, and deep nesting. After the run the
// ratios ours / theirs are printed (below 1 means ours is faster); "reference" is the
// reader the tests compare ours with (the old one, on nlohmann-json's SAX parser,
// building the same tree). On a busy machine run
// with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true, and the
// medians are compared.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "support/reference_json_reader.h"

namespace {

using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonValue;

// The raw string pieces are joined with nothing between them, and many breaks fall inside a token:
// "212" at the end of one piece and "0" at the start of the next make 2120. Inserting or
// re-wrapping text must keep the joined result valid JSON.
const std::string kRecord =
    R"({"level":3,"mtx":[["J5","D2","E7","a1","B2","K2"],["J7","D6","E1","a3","B6","K4"],["J6","D1","E4","a2","B3","K)"
    R"(3"],["J4","D7","E2","a4","B7","K1"],["J3","D3","E3","a6","B1","K7"]],"clue":["E7!=a4","D1!=B6","J3!=a4","E1!=B)"
    R"(2","J7!=E3","J5!=D3","D1!=a4","J4!=K7","D7==B7","J3!=E1","D7==E2","B6!=K3","D7!=a2","a3==K4","B1!=K1","J3!=D6")"
    R"(,"E4!=B2","D6!=K1","J4==B7","D3!=B6","D2!=E4","J7!=K2","E1!=K2","K7>_a4","E4!=K4","J4!=a1","E3!=K2","E3==B1",")"
    R"(B3!=K1","E4!=K2","J5==E7","E4!=a3","E4!=a6","a1==K2","D2==K2","J6>_a1","E4!=a4","D3==K7","D6!=K3","J6!=K4","J4)"
    R"(!=K3","D1!=E7","E7!=K4","J3!=K3","J5!=K3","J6==D1","a3!=B2","J7!=a1","B7!=K3","D6!=E3","E2!=a3","E1<_a4","B7>_)"
    R"(a1"],"undo":[2703,3271,7402,3583,5800,5783,6631,3253,7591,671,3880,3192,1062,463,7053,812,3152,2300,2081,7352,)"
    R"(2443,2002,620,4282,4740,6080,623,5261,481,2662,6142,6231,1871,6973,160,6111,6952,4981,6413,7281,6403,6333,2052)"
    R"(,5280,1060,3061,2231,3840,480,6722,4203,5880,3031,2240,7042,2870,6592,7262,1591,7343,4233,1580,6600,5333,4733,)"
    R"(2351,6602,563,4510,6103,991,33,6341,551,4130,5932,5932,703,4613,2472,4772,4420,811,3532,343,2722,5790,3302,212)"
    R"(0,200,5193,4951,6151,6102,32,1881,7021,6213,2810,5331,1662,6981,3503,6941,6273,3493,6452,7540,4410,2261,5561,7)"
    R"(80,4030,602,3173,3100,1901,1760,6772,2530,3342,2982,1441,883,6063,1420,890,2673,1473,2391,7012,5463,2660,3703,)"
    R"(4881,6243,6361,7231,4620,1392,4722,4533,1943,692,6002,5500,6091,4422,493,4082,2070,5682,4550,2320,4003,3131,70)"
    R"(21,1372,3672,4741,6011,7453,900,3111,7332,4181,1063,2271,7023,6733,5422,6200,2550,411,1051,5240,5660,6722,943,)"
    R"(4390,5731,160,1782,5950,6802,5742,3041,3143,613,3410,5660,3533,2383,4991,702,4523,3520,2103,1091,6943,711,1431)"
    R"(,5190,1882,72,7093,5353,4422,1952,1780,3301,1242,7043,4242,840,1422,3780,280,5373,7311,6601,1052,1482,2641,516)"
    R"(1,6443,6180,2651,3482,4581,6473,2891,1843,3963,1112,690,7500,4731,4371,2410,7120,2992,4703,5450,351,4400,7342,)"
    R"(4330,752,5692,6731,5483,763,1810,1630,5673,3053,61,6072,2693,4150,5613,1461,5883,4421,3781,2150,3742,852,5413,)"
    R"(1323,3362,4302,5490,1391,1182,7593,4872,4490,1392,530,6630,1613,291,7071,4412,6332,7581,1821,2483,830,901,4102)"
    R"(,4491,5643,6711,6993,5123,1362,6470,2210,1531,4341,1670,4510,1272,5673,4910,6101,3270,512,540,142,4692,3861,54)"
    R"(93,5543,3090,3990,5483,4763,4421,4872,3593,5100,7453,6141,23,5651,2621,5680,1362,4282,53,3763,3182,5442,5290,3)"
    R"(641,2482,1413,6312,7020,2652,6630,2190,1063,2061,4341,3932,2622,2511,4491,4363,1480,5961,4492,3771,493,531,463)"
    R"(,3003,722,5050,840,731,871,3410,7180,4432,3443,6050,3371,1590,4722,3720,3932,492,5071,2153,5053,1490,3800,183,)"
    R"(5823,381,3042,5133,3410,7053,4191,6153,4231,661,1770,3542,4032,5403,1893,3882,6752,930,6521,4732,1643,5352,322)"
    R"(0,5752,5460,1670,3633,3041,2731,3762,5942,4891,5641,1043,3330,7181,3442,1451,2453,2341,1213,2083,4892,2110,426)"
    R"(0,1121,3401,6670,3610,6952,6573,7500,4881,70,6772,6420,4272,7412,3871,5533,3203,2920,5930,1363,493,2021,2412,5)"
    R"(93,7230,333,6081,6053,3541,4141,580,5232,22,1963,6903,4092,1182],"time":1234.567})";

// About 1 MB of mixed content: objects with text (escapes, non-ASCII), integers,
// doubles, booleans, null and small nested arrays.
std::string MakeLargeDocument() {
  // Everything is derived from i, with no random source, so each run measures the same text. For i
  // = 7 the item has the name "item-55433", score 7.259, ratio 7e-3, active true, parent 1, pos
  // [7,7,-7] and the tags "t7" and "group-2".
  std::string text = "{\"version\":3,\"items\":[";
  // The size is tested before an item is added, so the text passes the limit by part of one item,
  // and the item count follows from the item length.
  for (int i = 0; text.size() < 1'000'000; ++i) {
    if (i) text += ',';
    text += "{\"id\":" + std::to_string(i);
    text += ",\"name\":\"item-" + std::to_string(i * 7919 % 100000) + "\"";
    // The doubled backslashes put JSON escapes into the text, so a reader has to decode them
    // rather than copy the string straight through.
    text += ",\"note\":\"line one\\nline \\\"two\\\" \\u3042\\u3044 \\\\ end\"";
    text += ",\"score\":" + std::to_string(i % 1000) + "." + std::to_string(i * 37 % 1000);
    text += ",\"ratio\":" + std::to_string(i % 17) + "e-" + std::to_string(i % 5 + 1);
    text += ",\"active\":" + std::string(i % 3 ? "true" : "false");
    // Every fourth item has null here, so the same key changes its type between items.
    text += ",\"parent\":" + (i % 4 ? std::to_string(i / 4) : std::string("null"));
    text += ",\"pos\":[" + std::to_string(i % 640) + "," + std::to_string(i % 480) + ",-" + std::to_string(i % 9) + "]";
    text += ",\"tags\":[\"t" + std::to_string(i % 13) + "\",\"group-" + std::to_string(i % 5) + "\"]}";
  }
  text += "]}";
  return text;
}

// About 1 MB of numbers as a save file or a table holds them: small integers, short
// decimals, a few with exponents, in rows of eight.
std::string MakeNumbersDocument() {
  // The first row reads 0, -1, 2.14, 3.3e0, 4, -5, 6.42, 7.7e-3. As rows have eight numbers and
  // the forms repeat every four, each row holds two of each form.
  std::string text = "[";
  for (int i = 0; text.size() < 1'000'000; ++i) {
    if (i) text += ',';
    text += '[';
    for (int j = 0; j < 8; ++j) {
      if (j) text += ',';
      // Numbers run on across the rows: row 2 starts at k = 16.
      const int k = i * 8 + j;
      switch (k % 4) {
        case 0: text += std::to_string(k % 10000); break;
        case 1: text += "-" + std::to_string(k % 300); break;
        case 2: text += std::to_string(k % 100) + "." + std::to_string(k * 7 % 1000); break;
        // The exponent runs from -3 to 3, so both signs and zero occur.
        default: text += std::to_string(k % 10) + "." + std::to_string(k % 97) + "e" + std::to_string(k % 7 - 3);
      }
    }
    text += ']';
  }
  text += "]";
  return text;
}

// About 1 MB in 64 strings of 16 KB: mostly plain text, some Japanese, an escape now
// and then.
std::string MakeStringsDocument() {
  // Of every 16 pieces, one has escapes, three have Japanese text as raw UTF-8 and twelve are
  // plain ASCII. The escaped piece is a raw literal, so its backslashes reach the JSON as they
  // stand.
  std::string text = "[";
  for (int i = 0; i < 64; ++i) {
    if (i) text += ',';
    text += '"';
    for (int j = 0; j < 16384 / 64; ++j) {
      text += (j % 16 == 15) ? R"(line with escapes \n and a \"quote\" \u00e9 ok  )"
                             : (j % 4 == 3 ? "\xE3\x81\x82\xE3\x81\x84 plain text, Japanese too! "
                                           : "plain ascii text of a long string .. ");
    }
    text += '"';
  }
  text += "]";
  return text;
}

// 400 chains of arrays and objects, each 500 levels deep (under the reader's limit).
std::string MakeNestedDocument() {
  std::string text = "[";
  for (int i = 0; i < 400; ++i) {
    if (i) text += ',';
    std::string close;
    // Each pass opens an object and an array, so 250 passes make 500 levels; the array around all
    // the chains adds one more.
    for (int d = 0; d < 250; ++d) {
      text += "{\"k\":[";
      // The closers are collected along with the openers, so every chain is balanced whatever the
      // number of passes.
      close = "]}" + close;
    }
    text += std::to_string(i) + close;
  }
  text += "]";
  return text;
}

// The name becomes the middle part of the benchmark names, as in "read/record/ours", and the
// reporter uses it to find the results again.
struct Input {
  const char* name;
  std::string text;
};

// Benchmarks refer to an input by its position here. main gives write benchmarks to the first two
// only, so reordering the list changes what is measured.
const std::vector<Input>& Inputs() {
  // Built on the first call, which main makes before it runs the benchmarks, so generating the
  // texts is not part of a measurement. The references that Text returns stay valid until the
  // program ends.
  static const std::vector<Input> inputs = {{"record", kRecord},
                                            {"large", MakeLargeDocument()},
                                            {"numbers", MakeNumbersDocument()},
                                            {"strings", MakeStringsDocument()},
                                            {"nested", MakeNestedDocument()}};
  return inputs;
}

const std::string& Text(int which) { return Inputs()[static_cast<std::size_t>(which)].text; }

// The tree is created and destroyed inside the loop, so the time covers freeing it as well as
// reading. The nlohmann and RapidJSON readers are measured the same way.
void ReadOurs(benchmark::State& state, int which) {
  const std::string& text = Text(which);
  for (auto _ : state) {
    JsonValue v = Orvek::Platform::ReadJson(text);
    // Keeps the compiler from removing the work because its result is not used.
    benchmark::DoNotOptimize(v);
  }
  // Lets the library report bytes per second next to the time per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadReference(benchmark::State& state, int which) {
  const std::string& text = Text(which);
  for (auto _ : state) {
    JsonValue v = ReferenceJson::ReadJson(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadNlohmann(benchmark::State& state, int which) {
  const std::string& text = Text(which);
  for (auto _ : state) {
    // With its default arguments parse throws on malformed text, so there is no error check as in
    // the next two readers.
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadRapidJson(benchmark::State& state, int which) {
  const std::string& text = Text(which);
  for (auto _ : state) {
    // A new document for each iteration puts the setup and release of its allocator into the time,
    // as with the trees of the other DOM readers.
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    // Parse reports errors through the document instead of throwing. A run marked here is left out
    // of the ratios by RatioReporter.
    if (d.HasParseError()) state.SkipWithError("RapidJSON rejected the input");
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadSimdjson(benchmark::State& state, int which) {
  // simdjson reads in blocks that may reach past the end of the text, so it needs a padded copy;
  // making it before the loop keeps the copying out of the time.
  const simdjson::padded_string text(Text(which));
  // Kept across iterations so that its buffers are reused. The parsed element refers to memory in
  // the parser and is valid only until the next parse.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text).get(root)) state.SkipWithError("simdjson rejected the input");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteOurs(benchmark::State& state, int which) {
  // Read once outside the loop, so only the writing is timed.
  const JsonValue tree = Orvek::Platform::ReadJson(Text(which));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = JsonOperation::objectToJson(tree);
    // Throughput is counted by what was written, not by the input, since the two can differ in
    // length when escapes or numbers are written in another form.
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void WriteNlohmann(benchmark::State& state, int which) {
  const nlohmann::json tree = nlohmann::json::parse(Text(which));
  std::size_t bytes = 0;
  for (auto _ : state) {
    // dump without an indent writes compact text, the form the comparison is about.
    std::string out = tree.dump();
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Prints the usual table, and after the run the ratios ours / theirs per input.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Collects times by benchmark name while the normal table is printed. Single runs and medians go
  // to separate maps, so the order in which they arrive does not matter.
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark (the machine may be busy).
    for (const Run& run : runs) {
      // A failed run has no usable time; without an entry its ratio is shown as "-", or the row is
      // left out if the run was ours.
      if (run.error_occurred) continue;
      // The function name is the registered name without suffixes for repetitions, so the repeated
      // runs and their median share one key.
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[name] = run.GetAdjustedRealTime();
      else if (run.run_type == Run::RT_Iteration)
        seconds_[name] = run.GetAdjustedRealTime();
    }
    // The base class prints the usual table; without this call only the ratios would appear.
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Medians replace the single times, of which only the last repetition was kept. Without
    // repetitions there is no median and the single time stands.
    for (const auto& [name, t] : medians_) seconds_[name] = t;
    // The targets are printed for the reader only; missing one does not change the exit code.
    std::printf(
        "\nours / theirs (real time; targets: read large <= 2.00 x rapidjson, read record <= 1.50 x "
        "rapidjson, write < 1.00 x nlohmann)\n");
    std::printf("  %-6s %-8s %9s %9s %9s %9s\n", "", "", "rapidjson", "simdjson", "nlohmann", "reference");
    for (const char* op : {"read", "write"}) {
      for (const Input& input : Inputs()) {
        // Must match the names main registers, operation, input and library joined by slashes; a
        // mismatch gives a missing row or a "-", not an error.
        const std::string base = std::string(op) + "/" + input.name + "/";
        const auto ours = seconds_.find(base + "ours");
        // Leaves out rows that were not run, such as the write rows of the last three inputs or
        // those removed by a filter.
        if (ours == seconds_.end()) continue;
        std::printf("  %-6s %-8s", op, input.name);
        for (const char* other : {"rapidjson", "simdjson", "nlohmann", "reference"}) {
          const auto theirs = seconds_.find(base + other);
          if (theirs == seconds_.end())
            std::printf(" %9s", "-");
          else
            std::printf(" %9.2f", ours->second / theirs->second);
        }
        std::printf("\n");
      }
    }
  }

 private:
  // Real time per iteration in the benchmark's time unit, nanoseconds by default. The unit cancels
  // out in the ratios as long as all the benchmarks share it.
  std::map<std::string, double> seconds_;
  std::map<std::string, double> medians_;
};

}  // namespace

// A main of its own is needed to register the benchmarks from the input list and to pass in the
// reporter.
int main(int argc, char** argv) {
  for (int which = 0; which < static_cast<int>(Inputs().size()); ++which) {
    const std::string prefix = std::string("/") + Inputs()[static_cast<std::size_t>(which)].name + "/";
    // The index is bound to the function as its second argument, so one function serves all the
    // inputs.
    benchmark::RegisterBenchmark(("read" + prefix + "ours").c_str(), ReadOurs, which);
    benchmark::RegisterBenchmark(("read" + prefix + "rapidjson").c_str(), ReadRapidJson, which);
    benchmark::RegisterBenchmark(("read" + prefix + "simdjson").c_str(), ReadSimdjson, which);
    benchmark::RegisterBenchmark(("read" + prefix + "nlohmann").c_str(), ReadNlohmann, which);
    benchmark::RegisterBenchmark(("read" + prefix + "reference").c_str(), ReadReference, which);
    if (which < 2) {
      benchmark::RegisterBenchmark(("write" + prefix + "ours").c_str(), WriteOurs, which);
      benchmark::RegisterBenchmark(("write" + prefix + "nlohmann").c_str(), WriteNlohmann, which);
    }
  }
  // Removes the flags the library knows from argv, so whatever remains is unknown and ends the
  // program with 1 before anything is measured.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  // Calls ReportRuns as results come in and Finalize after the last one, which is when the ratios
  // are printed.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
