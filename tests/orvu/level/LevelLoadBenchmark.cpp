// The whole load of a level file served from memory (Level::load: the eleven
// steps, objects made by the game's factory or as small test objects, atlases from
// the data package read by the game's image readers) beside a
// bare pugixml parse of the same bytes with the same options, over the first
// level and a generated large one (full cell strings, hundreds of objects, many
// sprites and situations). A level kept alive holds the atlases loaded; the cold
// first load of each is timed once before. Prints both times and their ratio per
// file after Google Benchmark's table. Not a test: tools/bench runs it.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/image/JPGImageReader.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/image/TGAImageReader.h"
#include "kavrion/video/image/WEBPImageReader.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"
#include "support/MemoryProvider.h"
#include "support/RatioReporter.h"

namespace {

using kavrion::game::strategy::LevelObject;

class SmallObject : public orvu::GameLevelObject {
 public:
  SmallObject() : GameLevelObject({5, 10}, {1, 1}) {}
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t) override { return nullptr; }
  uint32_t getAvailableActions() override { return 0; }
};

// The large level's "object" elements become small test objects; every other
// element goes to the game's factory, so the first level's objects are real.
LevelObject* smallFactory(const pugi::xml_node& node) {
  if (std::strcmp(node.name(), "object") == 0) return new SmallObject();
  return orvu::GameData::createLevelObjectFromXml(node);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string largeLevel() {
  std::string cells(468, '0');
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = "0120"[i % 4];
  std::string xml =
      "<level name=\"large\" background=\"levels/lvl00_background.tai\">"
      "<settings playtime=\"900\" goldtime=\"0.4\"/>"
      "<resources food=\"100\" wood=\"50\" rocks=\"20\"/>"
      "<maximum_grade hut=\"3\" quarry=\"2\" grove=\"2\"/>"
      "<music filename=\"music/lvl00_loop.ogg\"/>";
  for (int k = 0; k < 4; ++k) xml += "<sound filename=\"sound/shore_waves_loop.ogg\"/>";
  xml += "<waterlayer><tiles>" + cells + "</tiles></waterlayer>";
  for (int k = 0; k < 200; ++k) {
    xml += "<sprite atlas=\"levels/lvl00_glow.tai\" translation=\"" + std::to_string(k * 6) +
           " 300\" draw_pass=\"objects\" position=\"" + std::to_string(k * 2) +
           "\" min_alpha=\"0.2\" max_alpha=\"1\" alpha_speed=\"1\"/>";
  }
  std::string roads(468, '1');
  xml +=
      "<roads type=\"roads/sands.tai\">" + roads + "</roads><navigation>" + cells + "</navigation>";
  for (int k = 0; k < 400; ++k) {
    xml +=
        "<object x=\"" + std::to_string(k % 24) + "\" y=\"" + std::to_string(8 + k % 10) + "\"/>";
  }
  xml += "<units>";
  for (int k = 0; k < 20; ++k) xml += "<worker position=\"" + std::to_string(200 + k) + "\"/>";
  xml += "</units><scripts>";
  for (int k = 0; k < 300; ++k) {
    xml += "<situation onetime=\"true\"><trigger type=\"dialog_close\" params=\"line" +
           std::to_string(k) +
           "\"/><action type=\"lock_objecs\" params=\"3 10 4 11\"/>"
           "<action type=\"show_tutorial\" params=\"45 100 200\"/></situation>";
  }
  xml +=
      "</scripts><tasks><resource type=\"wood\" count=\"80\"/>"
      "<building type=\"hut\" grade=\"2\" count=\"1\"/><quest type=\"chop_trees\"/></tasks>"
      "</level>";
  return xml;
}

const char* const kNames[] = {"lvl00", "large"};
const char* const kFiles[] = {"levels/lvl00.xml", "levels/large.xml"};

struct Setup {
  Setup() : package(ORVU_BUILD_DIR "/bin/data.hpkg") {
    // The application's readers in its order: without them no atlas loads.
    for (kavrion::video::IImageReader* reader : readers) kavrion::video::addImageReader(reader);
    kavrion::filesystem::addProvider(&package);
    orvu::GameData::load();
    LevelObject::setFactoryCallback(smallFactory);
    bytes[0] = readFile(std::string(ORVU_BUILD_DIR) + "/content-generated/data/levels/lvl00.xml");
    bytes[1] = largeLevel();
    for (int k = 0; k < 2; ++k) files.put(kFiles[k], bytes[k]);
    kavrion::filesystem::addProvider(&files);
    for (int k = 0; k < 2; ++k) {
      const auto start = std::chrono::steady_clock::now();
      keep[k] = new orvu::Level();
      if (!keep[k]->load(kFiles[k])) std::printf("%s did not load\n", kNames[k]);
      cold[k] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
    }
  }
  kavrion::video::IImageReader* readers[5] = {
      new kavrion::video::DDSImageReader(), new kavrion::video::WEBPImageReader(),
      new kavrion::video::JPGImageReader(), new kavrion::video::PNGImageReader(),
      new kavrion::video::TGAImageReader()};
  kavrion::filesystem::PackageProvider package;
  kavrion::test::MemoryProvider files;
  std::string bytes[2];
  orvu::Level* keep[2] = {};  // holds the atlases loaded for the timed runs
  double cold[2] = {};
};

Setup& setup() {
  static Setup* made = new Setup();
  return *made;
}

void LevelLoad(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const char* name = kFiles[k];
  setup();
  for (auto _ : state) {
    orvu::Level level;
    if (!level.load(name)) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(level.objects.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * setup().bytes[k].size()));
  state.SetLabel(kNames[k]);
}

void BareParse(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const std::string& bytes = setup().bytes[k];
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), 0x74, pugi::encoding_auto)) {
      state.SkipWithError("no parse");
    }
    benchmark::DoNotOptimize(document.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetLabel(kNames[k]);
}

// What a level costs before any file: its construction and destruction.
void EmptyLevel(benchmark::State& state) {
  for (auto _ : state) {
    orvu::Level level;
    benchmark::DoNotOptimize(level.state);
  }
}

BENCHMARK(EmptyLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BareParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int k = 0; k < 2; ++k) {
    std::printf("%s: %zu bytes, cold first load %.1f us\n", kNames[k], setup().bytes[k].size(),
                setup().cold[k]);
  }
  kavrion::test::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int k = 0; k < 2; ++k) {
    const double load = reporter.times["LevelLoad/" + std::to_string(k) + "/min_time:2.000"];
    const double bare = reporter.times["BareParse/" + std::to_string(k) + "/min_time:2.000"];
    if (load > 0 && bare > 0) {
      std::printf("%-5s Level::load %10.1f us, bare parse %10.1f us, ratio %.2f\n", kNames[k], load,
                  bare, load / bare);
    }
  }
  benchmark::Shutdown();
  return 0;
}
