/*
 * Turns a recorded run into the bytes of a replay file and back. On the way out, AppendFrame puts
 * frames into body form, BodyHead writes the fields before them, and PackBody sends both through
 * zlib to a sink: a string in EncodeReplay, a temporary file in SaveReplayFile. On the way back,
 * LoadReplay checks the file, and DecodeReplay checks the header, unpacks the body and reads it
 * through Reader, throwing ReplayError at the first bad value. Fields carry no tags, so both
 * directions must keep the same fields in the same order.
 */
#include "app/Replay.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace rg::app {
namespace {

constexpr char kMagic[8] = {'R', 'G', 'R', 'E', 'P', 'L', 'A', 'Y'};
// 8 + 3 * 4 = 20 bytes: version at byte 8, packed size at 12, unpacked size at 16. The functions
// below write these offsets as plain numbers, so they must change together with the layout.
constexpr size_t kHeaderBytes = sizeof kMagic + 3 * 4;
// A packed body never grows much past its unpacked size; the file may not be larger than this.
constexpr uint64_t kMaxFileBytes = Replay::kMaxUnpackedBytes / 4;
// The pseudo-event kind that carries a change of the screen's size.
constexpr uint8_t kResizeKind = 0xff;
// Kinds are stored as their enum values, with Look taken as the last. A kind added after it is
// refused by DecodeReplay until this changes, and none may reach kResizeKind.
constexpr uint8_t kKindCount = static_cast<uint8_t>(InputEvent::Kind::Look) + 1;

// Appends values in the body's byte form without checking ranges; the limits are applied when
// reading.
class Writer {
  public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void Fixed32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void Fixed64(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            U8(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    // Seven bits go out at a time, lowest first, with the top bit set while more follow. 300
    // becomes AC 02: its low seven bits 2C plus the top bit, then 300 >> 7 = 2.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // Zigzag form moves the sign to the lowest bit, so small negative numbers stay short: 0, -1,
    // 1, -2 become 0, 1, 2, 3.
    void Signed(int64_t v) {
        Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    // The bit pattern is stored, so the value reads back bit for bit, as exact playback needs.
    void Float(float v) { Fixed32(std::bit_cast<uint32_t>(v)); }
    void Double(double v) { Fixed64(std::bit_cast<uint64_t>(v)); }
    void Text(const std::string& s) {
        Varint(s.size());
        out_ += s;
    }
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Walks the unpacked body with one position, at_, which never passes the end. It keeps a reference
// to the bytes, so they must outlive it.
class Reader {
  public:
    Reader(const std::string& bytes, std::string name) : bytes_(bytes), name_(std::move(name)) {}

    // at_ lies just after what was last read, so the message names where reading stopped, not
    // where the bad value began.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayError(
            fmt::format("{}: at byte {} of the unpacked replay: {}", name_, at_, what));
    }
    uint8_t U8() {
        if (at_ >= bytes_.size()) {
            Fail("the replay ends too soon (it is cut short or damaged)");
        }
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint32_t Fixed32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<uint32_t>(U8()) << (8 * i);
        }
        return v;
    }
    uint64_t Fixed64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<uint64_t>(U8()) << (8 * i);
        }
        return v;
    }
    // The shift runs 0, 7, ... 63, so a number that still continues after ten bytes is refused. AC
    // 02 gives 0x2C + (2 << 7) = 300.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                return v;
            }
        }
        Fail("a number runs past 64 bits");
    }
    /// A count or size of at most `max`.
    uint32_t Count(uint64_t max, const char* what) {
        // Compared at 64 bits before the cast, so a huge value cannot wrap round to a small one;
        // `max` itself has to fit in 32 bits.
        const uint64_t v = Varint();
        if (v > max) {
            Fail(fmt::format("{} {} is more than the {} a replay may hold", what, v, max));
        }
        return static_cast<uint32_t>(v);
    }
    int64_t Signed() {
        const uint64_t v = Varint();
        // Undoes the zigzag: 3 is odd, so its half is flipped, 1 ^ -1 = -2; an even number is just
        // halved.
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    float Float() { return std::bit_cast<float>(Fixed32()); }
    double Double() { return std::bit_cast<double>(Fixed64()); }
    std::string Text(const char* what) {
        const uint32_t n = Count(Replay::kMaxTextBytes, what);
        // The subtraction cannot wrap, as at_ is at most the size. Without this check substr would
        // quietly return a shorter string.
        if (bytes_.size() - at_ < n) {
            Fail(fmt::format("{} runs past the end of the replay", what));
        }
        std::string s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }
    bool done() const { return at_ == bytes_.size(); }

  private:
    const std::string& bytes_;
    std::string name_;
    size_t at_ = 0;
};

// Stores the kind, then just the fields that kind uses. ReadEvent has to read the same fields in
// the same order, so change both together.
void WriteEvent(Writer& w, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    w.U8(static_cast<uint8_t>(e.kind));
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
            w.Varint(static_cast<uint32_t>(e.pointer));
            w.Float(e.position.x);
            w.Float(e.position.y);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            w.Signed(static_cast<int32_t>(e.key));
            break;
        case Kind::FocusLost:
            break;
        case Kind::PadAxis:
            w.Varint(static_cast<uint32_t>(e.control));
            w.Float(e.value);
            break;
        case Kind::PadButton:
            w.Varint(static_cast<uint32_t>(e.control));
            // A button's value shrinks to one byte, and ReadEvent gives back exactly 1.0 or 0.0.
            w.U8(e.value != 0 ? 1 : 0);
            break;
        case Kind::Look:
            w.Float(e.position.x);
            w.Float(e.position.y);
            break;
    }
}

// DecodeReplay has already read the kind byte and must pass only kinds below kKindCount, because
// the cast here is not checked.
InputEvent ReadEvent(Reader& r, uint8_t kind) {
    using Kind = InputEvent::Kind;
    InputEvent e;
    e.kind = static_cast<Kind>(kind);
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp: {
            e.pointer = static_cast<int>(r.Count(63, "a touch id"));
            e.position.x = r.Float();
            e.position.y = r.Float();
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
                r.Fail("a touch position is not a finite number");
            }
            break;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const int64_t key = r.Signed();
            // Tested before narrowing, since the cast would fold an out-of-range number onto some
            // other key.
            if (key < INT32_MIN || key > INT32_MAX) {
                r.Fail("a key code is out of range");
            }
            e.key = static_cast<Key>(static_cast<int32_t>(key));
            break;
        }
        case Kind::FocusLost:
            break;
        case Kind::PadAxis:
            e.control = static_cast<int>(r.Count(SDL_CONTROLLER_AXIS_MAX - 1, "a pad axis"));
            e.value = r.Float();
            // The negated range also refuses NaN, for which both comparisons are false.
            if (!(e.value >= -1 && e.value <= 1)) {
                r.Fail("a pad axis value is not from -1 to 1");
            }
            break;
        case Kind::PadButton:
            e.control = static_cast<int>(r.Count(SDL_CONTROLLER_BUTTON_MAX - 1, "a pad button"));
            e.value = r.U8() != 0 ? 1.0f : 0.0f;
            break;
        case Kind::Look:
            e.position.x = r.Float();
            e.position.y = r.Float();
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
                r.Fail("a mouse movement is not a finite number");
            }
            break;
    }
    return e;
}

// Pack the body (its head, then the frames part by part) with zlib through a small buffer,
// handing each packed piece to `sink`: a long run's frames are packed where they lie, and
// nothing near their size is allocated for it.
void PackBody(std::string_view head, const FrameParts& frames,
              const std::function<void(std::string_view)>& sink) {
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw ReplayError("the replay could not be packed");
    }
    std::vector<Bytef> buffer(64 * 1024);
    // Calls deflate again while it fills the whole buffer, because more output may then be
    // waiting. A piece given to the sink can be empty, as zlib may hold input back.
    auto pump = [&](int flush) {
        int status = Z_OK;
        do {
            zs.next_out = buffer.data();
            zs.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&zs, flush);
            sink({reinterpret_cast<const char*>(buffer.data()), buffer.size() - zs.avail_out});
        } while (status == Z_OK && zs.avail_out == 0);
        return status;
    };
    bool ok = true;
    const auto add = [&](std::string_view part) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
        zs.avail_in = static_cast<uInt>(part.size());
        // Z_BUF_ERROR passes because it means no progress was possible, as can happen with an
        // empty part, and is not fatal. All input must be used up, since the part's bytes may be
        // gone after this call. Once one part fails, the later ones are skipped.
        ok = ok && pump(Z_NO_FLUSH) != Z_STREAM_ERROR && zs.avail_in == 0;
    };
    try {
        add(head);
        frames(add);
    } catch (...) {
        // The frames callback and the sink may throw, and zlib's memory must be released before
        // the exception goes on.
        deflateEnd(&zs);
        throw;
    }
    // Z_STREAM_END shows that all the output, closing checksum included, has reached the sink.
    ok = ok && pump(Z_FINISH) == Z_STREAM_END;
    deflateEnd(&zs);
    if (!ok) {
        throw ReplayError("the replay could not be packed");
    }
}

// The body's head: how the run began and what the try was.
std::string BodyHead(const Replay& replay, uint32_t frameCount) {
    // The frame count comes from the caller because the frames may exist only as appended bytes,
    // with replay.frames empty. The controls are always written, as FileHeader marks the file with
    // the current version.
    Writer head;
    head.Text(replay.contentFingerprint);
    head.Text(replay.buildId);
    head.Fixed64(replay.seed);
    head.Signed(replay.level);
    head.Text(replay.saveJson);
    head.U8(replay.pauseOnFocusLoss ? 1 : 0);
    head.Text(replay.controls);
    head.Double(replay.fixedRate);
    head.Varint(replay.tryStartFrame);
    head.Signed(replay.tryLevel);
    head.Text(replay.result);
    head.Varint(frameCount);
    return std::move(head.bytes());
}

// Return the body's unpacked size, refusing one larger than a replay may hold.
uint32_t BodyBytes(const std::string& head, size_t frameBytes) {
    // DecodeReplay applies the same limit, and at 64 MiB it makes the cast to 32 bits lossless.
    const size_t bodyBytes = head.size() + frameBytes;
    if (bodyBytes > Replay::kMaxUnpackedBytes) {
        throw ReplayError("the replay is larger than a replay may be");
    }
    return static_cast<uint32_t>(bodyBytes);
}

// The file's fixed header, the packed size left 0 until it is known.
std::string FileHeader(uint32_t bodyBytes) {
    Writer file;
    for (char c : kMagic) {
        file.U8(static_cast<uint8_t>(c));
    }
    file.Fixed32(Replay::kVersion);
    file.Fixed32(0);
    file.Fixed32(bodyBytes);
    return std::move(file.bytes());
}

std::string Fixed32Bytes(uint32_t v) {
    Writer w;
    w.Fixed32(v);
    return std::move(w.bytes());
}

}  // namespace

// Never gives 0, which in a frame means the fixed clock: a length of zero becomes 1. The top,
// 4,000,000,000, fits in 32 bits and is the most DecodeReplay accepts. A 60th of a second is
// 16,666.67 and gives 16,667.
uint32_t MicrosOf(double seconds) {
    const double micros = std::round(seconds * 1e6);
    return micros <= 1 ? 1 : micros >= 4e9 ? 4'000'000'000u : static_cast<uint32_t>(micros);
}

// A new screen size is stored as a pseudo-event ahead of the real ones and counted with them, so a
// resize and two events give a count of 3. A fixed-clock frame without input is just two zero
// bytes.
void AppendFrame(std::string& bytes, const ReplayFrame& f) {
    Writer w;
    w.Varint(f.micros);
    const bool resized = f.width != 0 || f.height != 0;
    w.Varint(f.events.size() + (resized ? 1 : 0));
    if (resized) {
        w.U8(kResizeKind);
        w.Varint(f.width);
        w.Varint(f.height);
    }
    for (const InputEvent& e : f.events) {
        WriteEvent(w, e);
    }
    bytes += w.bytes();
}

// `frameBytes` must equal the total that `frameParts` hands over: it goes into the header before
// any part is seen, and DecodeReplay refuses a body that unpacks to another size.
std::string EncodeReplay(const Replay& replay, const FrameParts& frameParts, uint32_t frameCount,
                         size_t frameBytes) {
    const std::string head = BodyHead(replay, frameCount);
    std::string bytes = FileHeader(BodyBytes(head, frameBytes));
    PackBody(head, frameParts, [&](std::string_view packed) { bytes += packed; });
    // Fills the gap FileHeader left, now that the size is known; it counts the packed body without
    // the header.
    bytes.replace(12, 4, Fixed32Bytes(static_cast<uint32_t>(bytes.size() - kHeaderBytes)));
    return bytes;
}

// The bytes behind the views must stay alive until this returns, as they are packed where they
// lie.
std::string EncodeReplay(const Replay& replay, const std::vector<std::string_view>& frameParts,
                         uint32_t frameCount) {
    size_t frameBytes = 0;
    for (std::string_view part : frameParts) {
        frameBytes += part.size();
    }
    const FrameParts each = [&](const std::function<void(std::string_view)>& part) {
        for (std::string_view p : frameParts) {
            part(p);
        }
    };
    return EncodeReplay(replay, each, frameCount, frameBytes);
}

std::string EncodeReplay(const Replay& replay, std::string_view frameBytes, uint32_t frameCount) {
    return EncodeReplay(replay, std::vector<std::string_view>{frameBytes}, frameCount);
}

std::string EncodeReplay(const Replay& replay) {
    std::string frames;
    for (const ReplayFrame& f : replay.frames) {
        AppendFrame(frames, f);
    }
    return EncodeReplay(replay, frames, static_cast<uint32_t>(replay.frames.size()));
}

// The header's checks come first, so memory for the body is taken only once its sizes are
// plausible. Later errors count bytes in the unpacked body, not in the file.
Replay DecodeReplay(const std::string& bytes, const std::string& name) {
    auto fail = [&](const std::string& what) -> ReplayError {
        return ReplayError(fmt::format("{}: {}", name, what));
    };
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        throw fail("not a railguard replay (it does not start with \"RGREPLAY\")");
    }
    auto fixed32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // The cast to uint8_t comes first because char may be signed, and a byte from 0x80 up
            // would then set the higher bits too.
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        }
        return v;
    };
    const uint32_t version = fixed32(8);
    if (version != 1 && version != Replay::kVersion) {
        throw fail(fmt::format("replay format version {}; this build reads versions 1 to {}",
                               version, Replay::kVersion));
    }
    const uint32_t packedSize = fixed32(12);
    const uint32_t unpackedSize = fixed32(16);
    if (packedSize != bytes.size() - kHeaderBytes) {
        throw fail(fmt::format("at byte 12: the header says {} packed bytes, the file holds {}",
                               packedSize, bytes.size() - kHeaderBytes));
    }
    // zlib packs at most about 1,032 to 1: a larger claim is a lie, not worth the memory.
    if (unpackedSize > Replay::kMaxUnpackedBytes ||
        unpackedSize > uint64_t{packedSize} * 1032 + 64) {
        throw fail(fmt::format("at byte 16: {} unpacked bytes is more than a replay may hold",
                               unpackedSize));
    }
    std::string body(unpackedSize, '\0');
    // Goes in as the room available and comes back as the bytes written, so a body shorter than
    // the header claims is caught below, and a longer one fails for lack of room.
    uLongf got = unpackedSize;
    if (uncompress(reinterpret_cast<Bytef*>(body.data()), &got,
                   reinterpret_cast<const Bytef*>(bytes.data() + kHeaderBytes),
                   packedSize) != Z_OK ||
        got != unpackedSize) {
        throw fail(fmt::format("at byte {}: the packed body is damaged", kHeaderBytes));
    }

    Reader r(body, name);
    Replay replay;
    replay.contentFingerprint = r.Text("the content fingerprint");
    replay.buildId = r.Text("the build id");
    replay.seed = r.Fixed64();
    const int64_t level = r.Signed();
    if (level != 0 && (level < 100001 || level > 100037)) {
        r.Fail(fmt::format("level {} is not a level of the game", level));
    }
    replay.level = static_cast<int>(level);
    replay.saveJson = r.Text("the save");
    replay.pauseOnFocusLoss = r.U8() != 0;
    // Version 1 has no such field; reading one would take bytes of the clock's rate for a text
    // length.
    if (version >= 2) {
        replay.controls = r.Text("the controls");
    }
    replay.fixedRate = r.Double();
    // Zero and NaN are refused too, so a fixed-clock frame lasts from 1 millisecond to 1 second.
    if (!(replay.fixedRate >= 1 && replay.fixedRate <= 1000)) {
        r.Fail("the fixed clock's rate is not from 1 to 1000 frames a second");
    }
    replay.tryStartFrame = r.Count(Replay::kMaxFrames, "the try's first frame");
    const int64_t tryLevel = r.Signed();
    if (tryLevel < 100001 || tryLevel > 100037) {
        r.Fail(fmt::format("the try's level {} is not a level of the game", tryLevel));
    }
    replay.tryLevel = static_cast<int>(tryLevel);
    replay.result = r.Text("the result line");
    const uint32_t frames = r.Count(Replay::kMaxFrames, "a frame count of");
    // This also refuses a replay with no frames, since no start frame fits between 1 and 0.
    if (replay.tryStartFrame < 1 || replay.tryStartFrame > frames) {
        r.Fail("the try's first frame is not one of the replay's frames");
    }
    // Every frame takes at least two bytes: the count is not taken on trust before they exist.
    replay.frames.reserve(std::min<size_t>(frames, body.size() / 2));
    for (uint32_t i = 0; i < frames; ++i) {
        ReplayFrame f;
        f.micros = r.Count(4'000'000'000u, "a frame length in microseconds of");
        // The extra one leaves room for the resize pseudo-event.
        const uint32_t events = r.Count(Replay::kMaxEventsPerFrame + 1, "an event count of");
        for (uint32_t k = 0; k < events; ++k) {
            const uint8_t kind = r.U8();
            if (kind == kResizeKind) {
                f.width = r.Count(1u << 15, "a screen width of");
                f.height = r.Count(1u << 15, "a screen height of");
                if (f.width == 0 || f.height == 0) {
                    r.Fail("a screen size of zero");
                }
            } else if (kind < kKindCount) {
                f.events.push_back(ReadEvent(r, kind));
            } else {
                r.Fail(fmt::format("unknown input event kind {}", kind));
            }
        }
        replay.frames.push_back(std::move(f));
    }
    if (!r.done()) {
        r.Fail("bytes follow the last frame");
    }
    return replay;
}

Replay LoadReplay(const std::filesystem::path& path) {
    struct stat info {};
    // Checked before opening, since opening a named pipe could block and the size limit must apply
    // before the bytes are read into memory.
    if (stat(path.c_str(), &info) != 0) {
        throw ReplayError(
            fmt::format("{}: cannot be read: {}", path.string(), std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        throw ReplayError(fmt::format("{}: is not a regular file", path.string()));
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes) {
        throw ReplayError(
            fmt::format("{}: {} bytes is more than a replay may be", path.string(), info.st_size));
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a failed open. An empty file gets past this and is refused by DecodeReplay for lack
    // of a header.
    if (!in) {
        throw ReplayError(fmt::format("{}: cannot be read", path.string()));
    }
    return DecodeReplay(text.str(), path.string());
}

void SaveReplayFile(const Replay& replay, const FrameParts& frameParts, uint32_t frameCount,
                    size_t frameBytes, const std::filesystem::path& path) {
    // Built before the temporary file is opened, so a replay over the size limit leaves no file
    // behind.
    const std::string head = BodyHead(replay, frameCount);
    const std::string header = FileHeader(BodyBytes(head, frameBytes));
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    try {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        size_t packed = 0;
        PackBody(head, frameParts, [&](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            packed += piece.size();
        });
        const std::string packedSize = Fixed32Bytes(static_cast<uint32_t>(packed));
        out.seekp(12);
        out.write(packedSize.data(), static_cast<std::streamsize>(packedSize.size()));
        // Stream errors stick, so this one test also catches a failed open or an earlier failed
        // write.
        if (!out.flush()) {
            throw ReplayError(fmt::format("{}: cannot be written", temporary.string()));
        }
    } catch (...) {
        std::filesystem::remove(temporary, error);
        throw;
    }
    // The stream was closed at the end of the try block, so the temporary file is complete before
    // it takes the place of `path`.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw ReplayError(fmt::format("{}: cannot be written", path.string()));
    }
}

}  // namespace rg::app
