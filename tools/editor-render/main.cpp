// editor-render OUT.png [--scale S] [--silent] [--param N=V ...]: builds the editor offscreen with
// the given parameter values, runs a test tone (silence with --silent) through the engine so that
// meters and lamps show something, draws it once at the scale and writes the image as a PNG.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Brindlewick.h"
#include "iplug/igraphics/IGraphicsCairo.h"

namespace {

constexpr double kSampleRate = 48000.0;
constexpr int kBlockFrames = 512;
constexpr int kBlocks = 24; // a quarter of a second

struct Options {
  std::string out;
  float scale = 1.f;
  bool silent = false;
  std::vector<std::pair<int, double>> params;
};

int Usage() {
  std::fprintf(stderr, "usage: editor-render OUT.png [--scale S] [--silent] [--param N=V ...]\n");
  return 2;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--scale" && i + 1 < argc) {
      char* end = nullptr;
      o.scale = std::strtof(argv[++i], &end);
      if (*end || !(o.scale >= 0.5f && o.scale <= 4.f))
        return false;
    } else if (a == "--silent") {
      o.silent = true;
    } else if (a == "--param" && i + 1 < argc) {
      int index = 0;
      double value = 0.0;
      int used = 0;
      if (std::sscanf(argv[++i], "%d=%lf%n", &index, &value, &used) != 2 || argv[i][used] != '\0')
        return false;
      o.params.emplace_back(index, value);
    } else if (o.out.empty() && a.rfind("--", 0) != 0) {
      o.out = a;
    } else {
      return false;
    }
  }
  return !o.out.empty();
}

// A stereo tone at -6 dBFS times gain, the right channel a little quieter, and a quiet sidechain.
void RunTone(Brindlewick& plugin, double gain) {
  std::vector<double> in[4], out[2];
  for (auto& c : in)
    c.assign(kBlockFrames, 0.0);
  for (auto& c : out)
    c.assign(kBlockFrames, 0.0);
  const double* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* outputs[2] = {out[0].data(), out[1].data()};
  long n = 0;
  for (int b = 0; b < kBlocks; ++b) {
    for (int i = 0; i < kBlockFrames; ++i, ++n) {
      const double x = std::sin(2.0 * 3.14159265358979323846 * 220.0 * n / kSampleRate);
      in[0][i] = gain * 0.5 * x;
      in[1][i] = gain * 0.35 * x;
    }
    plugin.ProcessBuffers(inputs, 2, outputs, 2, kBlockFrames);
  }
}

} // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options))
    return Usage();

  Brindlewick plugin(iplug::PluginCreationInfo{});
  plugin.SetSampleRate(kSampleRate);
  plugin.SetBlockSize(kBlockFrames);
  plugin.OnParamReset(iplug::kReset);
  for (const auto& [index, value] : options.params) {
    if (!plugin.GetParam(index)) {
      std::fprintf(stderr, "editor-render: no parameter %d\n", index);
      return 2;
    }
    plugin.SetParameterValueFromHost(index, value, iplug::kHost);
  }
  plugin.ResetForStream();

  plugin.OpenWindow(nullptr);
  auto* graphics = dynamic_cast<iplug::igraphics::IGraphicsCairo*>(plugin.GetUI());
  if (!graphics) {
    std::fprintf(stderr, "editor-render: this build has no editor\n");
    return 1;
  }
  RunTone(plugin, options.silent ? 0.0 : 1.0);
  plugin.OnIdle();
  if (options.scale != 1.f)
    graphics->Resize(graphics->Width(), graphics->Height(), options.scale);

  graphics->SetAllControlsDirty();
  iplug::igraphics::IRECTList regions;
  graphics->IsDirty(regions);
  graphics->Draw(regions);
  if (!graphics->WritePNG(options.out.c_str())) {
    std::fprintf(stderr, "editor-render: cannot write %s\n", options.out.c_str());
    return 1;
  }
  plugin.CloseWindow();
  return 0;
}
