/*
 * Turns recorded frames into compact bytes and back. Add codes each frame against the one before
 * into a buffer, Flush wraps that buffer as a chunk with its length and checksum, and Finish
 * closes the file with an end chunk. ParseReplay walks the same layout through Cursor, which turns
 * a short read into a failure flag. Writer and parser both start from a default frame and carry
 * the last frame across chunks, so chunks decode only in order from the first. The encoding and
 * decoding functions mirror each other field by field and must change together.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <system_error>

#include "platform/core/FileBytes.h"

namespace scramble {

namespace {
// There is no terminating zero, so sizeof kMagic is exactly the 8 bytes written and compared.
constexpr char kMagic[8] = {'S', 'C', 'R', 'M', 'R', 'P', 'L', 'Y'};
constexpr char kFramesChunk = 'F', kEndChunk = 'E';

// What changed in a frame against the one before; a frame with none of these is counted in a run.
enum : uint8_t {
    // The values that follow the flag byte come in the order of these bits. The four stick axes
    // must stay on consecutive bits, because both coders reach them as kMoveX << i: i = 2 gives
    // 16, which is kLookX.
    kTime = 1,
    kSticksShown = 2,
    kMoveX = 4,
    kMoveY = 8,
    kLookX = 16,
    kLookY = 32,
    kKeys = 64,
    kEvents = 128,
};

// FNV-1a in 32 bits, the checksum of every payload. The loop variable is unsigned so that bytes
// from 0x80 up are not sign-extended before the xor, which would make the sum depend on the
// platform's char.
uint32_t Fnv32(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// Floats are compared and stored by their bits, so 0 and -0 count as different and a value comes
// back exactly as it was.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float FromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Seven bits per byte, lowest first, with the top bit set on all but the last byte. 300 becomes
// 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 is 2.
void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(char(v | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

// Low byte first whatever the machine's own byte order, so 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}

void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char(v >> (8 * i)));
}

void PutString(std::string& out, std::string_view s) {
    PutVarint(out, s.size());
    out.append(s);
}

void PutDouble(std::string& out, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    PutU64(out, u);
}

// Reads what the Put functions wrote; any read past the end marks the whole read as failed.
struct Cursor {
    std::string_view data;
    // Never passes data.size(), so the subtraction data.size() - at cannot wrap around.
    size_t at = 0;
    // Stays set once a read has failed. Decoders can therefore read a whole record straight
    // through and test it once at the end.
    bool failed = false;

    bool AtEnd() const { return at >= data.size(); }
    uint8_t Byte() {
        if (at >= data.size()) return failed = true, 0;
        return uint8_t(data[at++]);
    }
    // Takes at most ten bytes (shifts 0 to 63), enough for 64 bits; a tenth byte that still asks
    // for more is a failure. A read past the end yields 0, which ends the loop.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = Byte();
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        failed = true;
        return 0;
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(Byte()) << (8 * i);
        return v;
    }
    double Double() {
        uint64_t u = U64();
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    std::string String() {
        uint64_t n = Varint();
        // The length is held against what remains instead of being added to `at`, since a damaged
        // length near the top of the range would overflow the sum.
        if (failed || n > data.size() - at) return failed = true, std::string();
        std::string s(data.substr(at, n));
        at += n;
        return s;
    }
};

// The format version is not part of this payload: Open writes it in front, so that it can be read
// before the payload's layout is relied on.
std::string EncodeHeader(const ReplayHeader& h) {
    std::string out;
    PutString(out, h.buildId);
    PutU64(out, h.seed);
    PutU64(out, h.assetsHash);
    // Bit 0 is headless, bit 1 testing, bit 2 adFailing; headless with failing ads gives 5.
    out.push_back(char(h.headless | (h.testing << 1) | (h.adFailing << 2)));
    PutString(out, h.stage);
    PutVarint(out, uint64_t(h.round));
    PutString(out, h.language);
    for (double d : {h.adLoadLatency, h.adCountdown, h.adAutoClose, h.adCap}) PutDouble(out, d);
    PutString(out, h.adFailMessage);
    out.push_back(char(h.reviewAutoAnswer));
    out.push_back(char(h.reviewRequestError));
    out.push_back(char(h.reviewLaunchError));
    PutString(out, h.preferences);
    PutU64(out, uint64_t(h.startedAt));
    return out;
}

ReplayHeader DecodeHeader(Cursor& in) {
    ReplayHeader h;
    h.buildId = in.String();
    h.seed = in.U64();
    h.assetsHash = in.U64();
    uint8_t flags = in.Byte();
    h.headless = flags & 1, h.testing = flags & 2, h.adFailing = flags & 4;
    h.stage = in.String();
    h.round = int(in.Varint());
    h.language = in.String();
    for (double* d : {&h.adLoadLatency, &h.adCountdown, &h.adAutoClose, &h.adCap}) *d = in.Double();
    h.adFailMessage = in.String();
    // Through int8_t, so that -1, stored as the byte 0xFF, comes back as -1 and not as 255.
    h.reviewAutoAnswer = int8_t(in.Byte());
    h.reviewRequestError = in.Byte();
    h.reviewLaunchError = in.Byte();
    h.preferences = in.String();
    h.startedAt = int64_t(in.U64());
    return h;
}

// Writes one changed frame: the flag byte, then only the values whose bits are set. Add sends only
// frames that differ from `last` or hold events, so the flag byte is never 0 here, which leaves 0
// free to mark a run.
void EncodeFrame(std::string& out, const ReplayFrame& f, const ReplayFrame& last) {
    uint8_t flags = 0;
    if (Bits(f.dt) != Bits(last.dt)) flags |= kTime;
    // This bit has no value after it. The reader flips its own hasSticks when it is set.
    if (f.hasSticks != last.hasSticks) flags |= kSticksShown;
    const float now[4] = {f.move.x, f.move.y, f.look.x, f.look.y};
    const float before[4] = {last.move.x, last.move.y, last.look.x, last.look.y};
    for (int i = 0; i < 4; ++i)
        if (Bits(now[i]) != Bits(before[i])) flags |= uint8_t(kMoveX << i);
    // Both key words are written when either one changed.
    if (f.held != last.held || f.down != last.down) flags |= kKeys;
    if (!f.events.empty()) flags |= kEvents;
    out.push_back(char(flags));
    if (flags & kTime) PutU32(out, Bits(f.dt));
    for (int i = 0; i < 4; ++i)
        if (flags & (kMoveX << i)) PutU32(out, Bits(now[i]));
    if (flags & kKeys) PutVarint(out, f.held), PutVarint(out, f.down);
    if (flags & kEvents) {
        PutVarint(out, f.events.size());
        for (const ReplayEvent& e : f.events) {
            out.push_back(char(e.kind));
            PutString(out, e.name);
            PutString(out, e.detail);
        }
    }
}

// Appends the frames of one chunk's payload to `frames`, each coded against `last`.
bool DecodeFrames(Cursor& in, std::vector<ReplayFrame>& frames, ReplayFrame& last) {
    // A payload has no frame count: frames are read until its bytes are used up, so a record that
    // ends early shows as a failed read.
    while (!in.AtEnd() && !in.failed) {
        uint8_t flags = in.Byte();
        if (flags == 0) {
            uint64_t run = in.Varint();
            // A run longer than a day of frames at 1000 per second is no run the writer makes.
            if (run == 0 || run > 86400000) return false;
            // `last` itself stays as it is, since the frames of a run equal it. Events are cleared
            // because they belong to a single frame and are not inherited.
            ReplayFrame same = last;
            same.events.clear();
            frames.insert(frames.end(), run, same);
            continue;
        }
        ReplayFrame f = last;
        f.events.clear();
        if (flags & kTime) f.dt = FromBits(in.U32());
        if (flags & kSticksShown) f.hasSticks = !f.hasSticks;
        float* values[4] = {&f.move.x, &f.move.y, &f.look.x, &f.look.y};
        for (int i = 0; i < 4; ++i)
            if (flags & (kMoveX << i)) *values[i] = FromBits(in.U32());
        if (flags & kKeys) f.held = uint32_t(in.Varint()), f.down = uint32_t(in.Varint());
        if (flags & kEvents) {
            uint64_t n = in.Varint();
            // An event takes at least three bytes (its kind and two string lengths), so a count
            // above the payload's size cannot be real.
            if (n > in.data.size()) return false;
            for (uint64_t i = 0; i < n && !in.failed; ++i) {
                ReplayEvent e;
                uint8_t kind = in.Byte();
                // Checked before the cast, so that no event carries a kind outside the enum.
                if (kind > uint8_t(ReplayEvent::Kind::Answer)) return false;
                e.kind = ReplayEvent::Kind(kind);
                e.name = in.String();
                e.detail = in.String();
                f.events.push_back(std::move(e));
            }
        }
        // Playback adds up frame times and passes them to the engine, so one that is negative,
        // infinite or not a number refuses the chunk. Runs repeat a time that has already passed
        // this test, or the default 0.
        if (!std::isfinite(f.dt) || f.dt < 0) return false;
        last = f;
        frames.push_back(std::move(f));
    }
    return !in.failed;
}
}  // namespace

Expected<bool> ReplayWriter::Open(const std::filesystem::path& file, const ReplayHeader& header) {
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) return Error{"cannot write the replay '" + file.string() + "'"};
    std::string head(kMagic, sizeof kMagic);
    // The version takes two bytes, low byte first.
    head.push_back(char(header.formatVersion & 0xff));
    head.push_back(char(header.formatVersion >> 8));
    std::string payload = EncodeHeader(header);
    PutVarint(head, payload.size());
    PutU32(head, Fnv32(payload));
    head += payload;
    out.write(head.data(), std::streamsize(head.size()));
    // Flushed at once, so that a game which ends before its first full chunk still leaves a
    // readable file with no frames.
    out.flush();
    bytes = head.size();
    return true;
}

ReplayWriter::~ReplayWriter() {
    // Without an end record: the frames so far stay readable.
    if (out.is_open()) Flush();
}

void ReplayWriter::Add(const ReplayFrame& frame) {
    if (!out.is_open()) return;
    // The same comparisons as in EncodeFrame. A field added to the frame must go into both, or a
    // change in it would vanish into a run.
    bool same = frame.events.empty() && Bits(frame.dt) == Bits(last.dt) &&
                frame.hasSticks == last.hasSticks && Bits(frame.move.x) == Bits(last.move.x) &&
                Bits(frame.move.y) == Bits(last.move.y) && Bits(frame.look.x) == Bits(last.look.x) &&
                Bits(frame.look.y) == Bits(last.look.y) && frame.held == last.held && frame.down == last.down;
    if (same) {
        ++run;
    } else {
        // The run goes out before the frame that ended it, keeping the frames in order. Three
        // repeats followed by a change give the bytes 0 and 3, then the changed frame.
        if (run) chunk.push_back(0), PutVarint(chunk, uint64_t(run)), run = 0;
        EncodeFrame(chunk, frame, last);
        last = frame;
        last.events.clear();
    }
    // Counts repeated frames too, so a quiet stretch reaches the disk as often as a busy one.
    // Sixty repeats make a payload of two bytes (0 and 60) behind six bytes of type, length and
    // checksum.
    if (++chunkFrames >= kFramesPerChunk) Flush();
}

void ReplayWriter::Flush() {
    // A run is closed at the chunk's end and a new one begins in the next. `last` is kept, so the
    // next chunk still codes against this one's final frame.
    if (run) chunk.push_back(0), PutVarint(chunk, uint64_t(run)), run = 0;
    if (chunk.empty()) return;
    std::string head(1, kFramesChunk);
    PutVarint(head, chunk.size());
    PutU32(head, Fnv32(chunk));
    out.write(head.data(), std::streamsize(head.size()));
    out.write(chunk.data(), std::streamsize(chunk.size()));
    // On disk at once: a game that is killed or hangs keeps every chunk written so far.
    out.flush();
    bytes += head.size() + chunk.size();
    chunk.clear();
    chunkFrames = 0;
}

void ReplayWriter::Finish(const ReplayEnd& end) {
    if (!out.is_open()) return;
    // Buffered frames must come before the end record, because ParseReplay refuses frames that
    // follow it.
    Flush();
    std::string payload;
    PutU64(payload, end.stateHash);
    PutVarint(payload, end.roundStarts.size());
    for (int64_t f : end.roundStarts) PutVarint(payload, uint64_t(f));
    std::string head(1, kEndChunk);
    PutVarint(head, payload.size());
    PutU32(head, Fnv32(payload));
    out.write(head.data(), std::streamsize(head.size()));
    out.write(payload.data(), std::streamsize(payload.size()));
    bytes += head.size() + payload.size();
    // Once closed, Add and a second Finish do nothing, and the destructor has nothing to flush.
    out.close();
}

Expected<Replay> ParseReplay(const std::string& bytes) {
    std::string_view data = bytes;
    if (data.size() < sizeof kMagic ||
        data.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
        return Error{"not a replay file"};
    Cursor in{data, sizeof kMagic};
    uint16_t version = uint16_t(in.Byte() | (in.Byte() << 8));
    if (in.failed) return Error{"the replay is damaged: its header is cut off"};
    if (version != ReplayHeader::kFormatVersion)
        return Error{"the replay is of format version " + std::to_string(version) +
                     "; this build reads version " + std::to_string(ReplayHeader::kFormatVersion)};
    uint64_t size = in.Varint();
    uint32_t sum = in.U32();
    if (in.failed || size > data.size() - in.at) return Error{"the replay is damaged: its header is cut off"};
    std::string_view payload = data.substr(in.at, size);
    if (Fnv32(payload) != sum) return Error{"the replay is damaged: its header does not match its checksum"};
    Replay replay;
    Cursor header{payload};
    replay.header = DecodeHeader(header);
    replay.header.formatVersion = version;
    // Bytes left over are refused as well as missing ones: either means that the payload does not
    // have the layout read here.
    if (header.failed || !header.AtEnd()) return Error{"the replay is damaged: its header does not read"};
    in.at += size;

    // Outside the loop because the coding runs on across chunks; a fresh frame for each chunk
    // would give wrong values.
    ReplayFrame last;
    while (!in.AtEnd()) {
        char type = char(in.Byte());
        uint64_t length = in.Varint();
        uint32_t check = in.U32();
        // Only a chunk that runs past the end of the file counts as cut off. One that is all there
        // but fails its checksum is an error. A file that stops exactly between two chunks is not
        // marked truncated; it just has no end record.
        if (in.failed || length > data.size() - in.at) {
            // Cut off while the last chunk was being written: what came before it stands.
            replay.isTruncated = true;
            break;
        }
        std::string_view body = data.substr(in.at, length);
        in.at += length;
        int64_t frameAt = int64_t(replay.frames.size());
        if (Fnv32(body) != check)
            return Error{"the replay is damaged: the chunk after frame " + std::to_string(frameAt) +
                         " does not match its checksum"};
        Cursor chunk{body};
        if (type == kFramesChunk) {
            if (replay.end) return Error{"the replay is damaged: frames follow its end"};
            if (!DecodeFrames(chunk, replay.frames, last))
                return Error{"the replay is damaged: the frames after frame " + std::to_string(frameAt) +
                             " do not read"};
        } else if (type == kEndChunk) {
            ReplayEnd end;
            end.stateHash = chunk.U64();
            uint64_t rounds = chunk.Varint();
            for (uint64_t i = 0; i < rounds && !chunk.failed; ++i)
                end.roundStarts.push_back(int64_t(chunk.Varint()));
            if (chunk.failed || !chunk.AtEnd())
                return Error{"the replay is damaged: its end record does not read"};
            replay.end = end;
        } else {
            return Error{"the replay is damaged: an unknown chunk after frame " + std::to_string(frameAt)};
        }
    }
    return replay;
}

Expected<Replay> ReadReplay(const std::filesystem::path& file) {
    auto read = FileBytes(file);
    if (!read) return Error{"cannot read the replay '" + file.string() + "'"};
    const std::string& bytes = *read;
    auto replay = ParseReplay(bytes);
    if (!replay) return Error{"'" + file.string() + "': " + replay.Message()};
    return replay;
}

uint64_t AssetsHash(const std::filesystem::path& assetsDir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    // Directory order is unspecified, so without sorting the same assets could give different
    // hashes.
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    };
    for (const auto& file : files) {
        // Relative, with forward slashes, so that the hash does not depend on where the folder
        // lies or on the platform's separator.
        mix(file.lexically_relative(assetsDir).generic_string());
        // The zero byte keeps path and contents apart: a file "ab" holding "c" and a file "a"
        // holding "bc" would otherwise mix the same bytes.
        mix(std::string_view("\0", 1));
        mix(FileBytes(file).value_or(std::string()));
    }
    return h;
}

}  // namespace scramble
