// Turns the game's text music scores (content/Music/*.score) into Standard MIDI Files, for a
// look in a MIDI editor or a listen in any player; the game makes the same MIDI itself when it
// loads a score. Prints each track's length; a broken score names its file, line and column and
// exits 2.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/MidiScore.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    CLI::App app{"Turn the game's music scores into MIDI files"};
    std::string outDir = ".";
    std::vector<std::string> scores;
    app.add_option("--out", outDir, "folder for the .mid files");
    app.add_option("scores", scores,
                   "score files (default: every .score of the content's Music folder)");
    CLI11_PARSE(app, argc, argv);
    if (scores.empty()) {
        for (const auto& entry : fs::directory_iterator(rg::Resources::DefaultRoot() / "Music")) {
            if (entry.path().extension() == ".score") {
                scores.push_back(entry.path().string());
            }
        }
        std::sort(scores.begin(), scores.end());
    }
    fs::create_directories(outDir);
    for (const std::string& score : scores) {
        std::ifstream in(score, std::ios::binary);
        if (!in) {
            std::cerr << "scoremidi: cannot read " << score << "\n";
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            const rg::MidiSong song = rg::ScoreToMidi(text.str(), score);
            const fs::path out = fs::path(outDir) / fs::path(score).stem().concat(".mid");
            std::ofstream(out, std::ios::binary)
                .write(reinterpret_cast<const char*>(song.bytes.data()),
                       static_cast<std::streamsize>(song.bytes.size()));
            std::cout << out.string() << " " << song.seconds << " s, " << song.bars << " bars\n";
        } catch (const rg::ScoreError& e) {
            std::cerr << "scoremidi: " << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}
