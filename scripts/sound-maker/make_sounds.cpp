// Synthesises the game's sound effects (WAV) and its music loop (OGG Vorbis) into a folder.
// Everything is made from sines and seeded noise, so the files are the same on every run.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Seeded white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    std::uint32_t state_;
};

Samples render(double seconds, const std::function<double(double)>& at) {
    Samples out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(at(static_cast<double>(i) / rate));
    return out;
}

double decay(double t, double perSecond) {
    return std::exp(-t * perSecond);
}
// Short rise at the start so that no sound begins with a click.
double attack(double t, double seconds = 0.003) {
    return t < seconds ? t / seconds : 1.0;
}

Samples click() {
    return render(
        0.04, [](double t) { return 0.6 * attack(t, 0.001) * decay(t, 120) * std::sin(2 * pi * 2000 * t); });
}

Samples swordHit() {
    Noise noise(7);
    return render(0.18, [&](double t) {
        const double ring = std::sin(2 * pi * 1230 * t) + 0.6 * std::sin(2 * pi * 2770 * t) +
                            0.35 * std::sin(2 * pi * 4130 * t);
        return attack(t, 0.001) * (0.25 * ring * decay(t, 22) + 0.5 * noise.next() * decay(t, 90));
    });
}

Samples arrow() {
    Noise noise(11);
    double smooth = 0;
    return render(0.25, [&](double t) {
        smooth += (noise.next() - smooth) * (0.15 + 0.5 * t);  // brighter as it passes
        const double swell = std::sin(pi * t / 0.25);
        return 0.9 * smooth * swell * swell;
    });
}

Samples bow() {
    return render(0.2, [](double t) {
        const double f = 190 * (1 + 0.03 * std::sin(2 * pi * 30 * t));
        return 0.7 * attack(t, 0.002) * decay(t, 18) *
               (std::sin(2 * pi * f * t) + 0.3 * std::sin(4 * pi * f * t));
    });
}

Samples death() {
    double phase = 0;
    return render(0.5, [&](double t) {
        phase += 2 * pi * (380 - 520 * t) / rate;  // falls from 380 Hz to 120 Hz
        const double tone = std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
        return 0.35 * attack(t, 0.01) * decay(t, 4) * tone;
    });
}

Samples explosion() {
    Noise noise(23);
    double low = 0;
    double lower = 0;
    return render(0.7, [&](double t) {
        low += (noise.next() - low) * 0.08;
        lower += (low - lower) * 0.2;
        return attack(t, 0.002) * decay(t, 6) * (3.0 * lower + 0.15 * std::sin(2 * pi * 55 * t));
    });
}

Samples coin() {
    return render(0.3, [](double t) {
        const double f = t < 0.07 ? 988 : 1319;  // B5 then E6
        const double local = t < 0.07 ? t : t - 0.07;
        return 0.45 * attack(local, 0.002) * decay(local, 12) * (std::sin(2 * pi * f * t) > 0 ? 1.0 : -1.0);
    });
}

// Eight bars at 120 beats a minute (16 s): a drone, a plucked melody in a desert mode and soft
// hand-drum taps. Every note dies away inside the loop, so it joins end to start without a seam.
Samples music() {
    const double beat = 0.5;
    const double bars = 8;
    const double length = bars * 4 * beat;
    // E phrygian dominant: E F G# A B C D, as frequencies from E3.
    const double scale[] = {164.81, 174.61, 207.65, 220.00, 246.94, 261.63, 293.66, 329.63, 349.23, 415.30};
    const int melody[] = {7, -1, 6, 5, 4, -1, 5, 2, 3, -1, 2, 1, 0, -1, -1, -1,
                          4, -1, 5, 6, 7, -1, 9, 8, 7, -1, 6, 5, 4, -1, -1, -1};
    Noise noise(5);
    Samples out(static_cast<std::size_t>(length * rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Drone on E2 and B2, swelling once a bar and identical at both ends of the loop.
        const double swell = 0.75 + 0.25 * std::cos(2 * pi * t / (4 * beat));
        double s = 0.10 * swell * (std::sin(2 * pi * 82.41 * t) + 0.5 * std::sin(2 * pi * 123.47 * t));
        // Melody: one note per beat, plucked.
        const int step = static_cast<int>(t / beat) % 32;
        const double inNote = std::fmod(t, beat);
        if (melody[step] >= 0) {
            const double f = scale[melody[step]] * 2;
            s += 0.22 * attack(inNote, 0.004) * decay(inNote, 6) *
                 (std::sin(2 * pi * f * t) + 0.3 * std::sin(4 * pi * f * t));
        }
        // Taps on beats 1 and 3, a lighter one on the off-beat of 4.
        const double inHalf = std::fmod(t, beat / 2);
        const int half = static_cast<int>(t / (beat / 2)) % 8;
        const double weight = half == 0 || half == 4 ? 0.35 : half == 7 ? 0.15 : 0.0;
        s += weight * decay(inHalf, 40) * (0.6 * noise.next() + std::sin(2 * pi * 140 * inHalf));
        out[i] = static_cast<float>(s);
    }
    return out;
}

bool write(const std::string& file, const Samples& samples, int format, double quality) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "make_sounds: cannot write %s: %s\n", file.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (quality >= 0) sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);  // never wrap round on a loud sample
    const sf_count_t n = static_cast<sf_count_t>(samples.size());
    const bool ok = sf_writef_float(f, samples.data(), n) == n;
    sf_close(f);
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    std::printf("%s: %.3f s, peak %.2f\n", file.c_str(), static_cast<double>(samples.size()) / rate, peak);
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const struct {
        const char* name;
        Samples (*make)();
    } effects[] = {{"click", click}, {"sword_hit", swordHit},  {"arrow", arrow}, {"bow", bow},
                   {"death", death}, {"explosion", explosion}, {"coin", coin}};
    bool ok = true;
    for (const auto& e : effects) ok = write(dir + "/" + e.name + ".wav", e.make(), wav, -1) && ok;
    ok = write(dir + "/music.ogg", music(), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.3) && ok;
    return ok ? 0 : 1;
}
