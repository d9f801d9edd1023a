// Ogg Vorbis decoding with stb_vorbis, in memory the decoder takes from us: whole sounds
// (AudioCodec.h) and streams (OggVorbisStream.h), in one file because stb_vorbis's
// implementation and its heap hooks live here.

#include "platform/audio/AudioCodec.h"
#include "platform/audio/OggVorbisStream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// stb_vorbis is one C file; its implementation is compiled here, without the stdio and
// push-data parts, and with its own warnings silenced. Its malloc, realloc and free are
// ours (VorbisHeap below): the C headers it includes come first, so the macros reach
// only its own calls. Its floor is ours too: a damaged codebook (few entries, many
// dimensions) makes it turn an infinite or huge power into an int, which is undefined;
// ours keeps the value in int range, and the codebook is then refused as invalid.
#if defined(__linux__)
#include <alloca.h>
#endif
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstddef>

namespace tw {
namespace {
void* VorbisMalloc(size_t bytes);
void* VorbisRealloc(void* block, size_t bytes);
void VorbisFree(void* block);
double VorbisFloor(double x);
}  // namespace
}  // namespace tw

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define malloc(bytes) tw::VorbisMalloc(bytes)
#define realloc(block, bytes) tw::VorbisRealloc(block, bytes)
#define free(block) tw::VorbisFree(block)
#define floor(x) tw::VorbisFloor(x)
#include <stb/stb_vorbis.h>
#undef floor
#undef malloc
#undef realloc
#undef free
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tw {

namespace {

// Every block the decoder takes while one sound is decoded, freed together when the
// decoding ends: the decoder leaves blocks behind when opening a damaged stream fails.
// A damaged header can also ask for huge blocks; past the budget the decoder gets none
// and fails with VORBIS_outofmem (ordinary files take a few hundred kB).
constexpr size_t kVorbisBudget = size_t{64} << 20;

class VorbisHeap {
public:
    VorbisHeap() = default;
    ~VorbisHeap() {
        while (first_)
            Release(first_ + 1);
    }

    // While one lives, the decoder's allocations on this thread go to `heap`: a thread
    // may hold several decoders (streams) and step each in turn.
    class Scope {
    public:
        explicit Scope(VorbisHeap& heap) : previous_(current_) { current_ = &heap; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        VorbisHeap* previous_;
    };
    VorbisHeap(const VorbisHeap&) = delete;
    VorbisHeap& operator=(const VorbisHeap&) = delete;

    static VorbisHeap& Current() {
        assert(current_);
        return *current_;
    }

    void* Allocate(size_t bytes) {
        if (bytes == 0 || bytes > kVorbisBudget - used_) return nullptr;
        // Zeroed: the decoder's clean-up after a failed open reads slots it never set.
        auto* block = static_cast<Block*>(std::calloc(1, sizeof(Block) + bytes));
        if (!block) return nullptr;
        block->bytes = bytes;
        block->owner = this;
        block->next = first_;
        if (first_) first_->previous = block;
        first_ = block;
        used_ += bytes;
        return block + 1;
    }

    void Release(void* memory) {
        Block* block = Find(memory);
        if (!block) return;
        used_ -= block->bytes;
        if (block->previous) block->previous->next = block->next;
        if (block->next) block->next->previous = block->previous;
        if (first_ == block) first_ = block->next;
        std::free(block);
    }

    void* Resize(void* memory, size_t bytes) {
        if (!memory) return Allocate(bytes);
        Block* block = Find(memory);
        if (!block) return nullptr;
        void* grown = Allocate(bytes);
        if (!grown) return nullptr;
        std::memcpy(grown, memory, std::min(bytes, block->bytes));
        Release(memory);
        return grown;
    }

private:
    // Each block carries its own bookkeeping in front of it, so starting a sound costs
    // the decoder's own allocations and no index entries besides.
    struct alignas(std::max_align_t) Block {
        Block* previous = nullptr;
        Block* next = nullptr;
        VorbisHeap* owner = nullptr;
        size_t bytes = 0;
    };
    // The bookkeeping of a block this heap handed out; none for anything else.
    Block* Find(void* memory) const {
        if (!memory) return nullptr;
        Block* block = static_cast<Block*>(memory) - 1;
        return block->owner == this ? block : nullptr;
    }

    static thread_local VorbisHeap* current_;
    Block* first_ = nullptr;
    size_t used_ = 0;
};

thread_local VorbisHeap* VorbisHeap::current_ = nullptr;

void* VorbisMalloc(size_t bytes) {
    return VorbisHeap::Current().Allocate(bytes);
}

void* VorbisRealloc(void* block, size_t bytes) {
    return VorbisHeap::Current().Resize(block, bytes);
}

void VorbisFree(void* block) {
    VorbisHeap::Current().Release(block);
}

double VorbisFloor(double x) {
    constexpr double kMost = 2147483520.0;  // below 2^31, so the decoder's (int) is defined
    if (std::isnan(x)) return 0;
    return std::clamp(std::floor(x), -kMost, kMost);
}

// The comment packet (the second header), checked before the decoder reads it: the
// decoder trusts its count and lengths, and with a count past the packet it walks a list
// it never allocated. The identification header fills the first page alone; the comment
// packet starts the second page and may run on over further pages.
constexpr uint32_t kMaxComments = 1u << 16;

bool CheckCommentPacket(const uint8_t* p, size_t size, std::string& error) {
    std::vector<uint8_t> packet;
    size_t at = 0;
    for (int page = 0;; ++page) {
        if (at + 27 > size || std::memcmp(p + at, "OggS", 4) != 0 || at + 27 + p[at + 26] > size) {
            error = "damaged Ogg Vorbis data (its header pages are cut short or missing)";
            return false;
        }
        const uint8_t* lacing = p + at + 27;
        const size_t segments = p[at + 26];
        size_t body = at + 27 + segments;
        bool ended = false;
        for (size_t i = 0; i < segments && !ended; ++i) {
            if (body + lacing[i] > size) {
                error = "damaged Ogg Vorbis data (its header pages are cut short)";
                return false;
            }
            if (page > 0) {
                packet.insert(packet.end(), p + body, p + body + lacing[i]);
                ended = lacing[i] < 255;
            }
            body += lacing[i];
        }
        if (ended) break;
        at = body;
    }
    // Type 3 and "vorbis"; anything else the decoder refuses on its own.
    if (packet.size() < 7 || packet[0] != 3) return true;
    size_t pos = 7;
    auto fits = [&](size_t bytes) { return bytes <= packet.size() - pos; };
    auto u32 = [&] {
        const uint32_t v = uint32_t{packet[pos]} | (uint32_t{packet[pos + 1]} << 8) |
                           (uint32_t{packet[pos + 2]} << 16) | (uint32_t{packet[pos + 3]} << 24);
        pos += 4;
        return v;
    };
    bool ok = fits(4);
    if (ok) {
        const uint32_t vendor = u32();
        ok = fits(vendor);
        if (ok) pos += vendor;
    }
    ok = ok && fits(4);
    if (ok) {
        const uint32_t count = u32();
        ok = count <= kMaxComments && count <= (packet.size() - pos) / 4;
        for (uint32_t i = 0; ok && i < count; ++i) {
            ok = fits(4);
            if (!ok) break;
            const uint32_t length = u32();
            ok = fits(length);
            if (ok) pos += length;
        }
    }
    ok = ok && fits(1);
    if (!ok) error = "damaged Ogg Vorbis data (its comment header runs past its end)";
    return ok;
}

std::string OpenError(int code) {
    return code == VORBIS_outofmem ? "damaged Ogg Vorbis data (its setup asks for more than " +
                                         std::to_string(kVorbisBudget >> 20) + " MB)"
                                   : "damaged or unsupported Ogg Vorbis data (stb_vorbis error " +
                                         std::to_string(code) + ")";
}

// stb_vorbis 1.22 decodes a type 2 residue (channels interleaved) in whole vectors of a
// book's dimensions, and where a vector would pass the end of the residue it miscounts
// what is left by twice the channel offset: it then reads past the book's table and
// writes past the residue buffer. Vectors only reach that end when a partition is not a
// whole number of them; encoders make partitions of 16 or 32 values and vectors of 1, 2,
// 4 or 8, so such a stream is refused as damaged before anything is decoded.
bool ResiduePartitionsHoldWholeVectors(const stb_vorbis* v) {
    for (int i = 0; i < v->residue_count; ++i) {
        if (v->residue_types[i] != 2) continue;
        const Residue& r = v->residue_config[i];
        for (int c = 0; c < r.classifications; ++c) {
            for (int pass = 0; pass < 8; ++pass) {
                const int book = r.residue_books[c][pass];
                if (book < 0) continue;
                const int dimensions = v->codebooks[book].dimensions;
                if (dimensions <= 0 || r.part_size % static_cast<uint32_t>(dimensions) != 0)
                    return false;
            }
        }
    }
    return true;
}

// stb_vorbis_open_memory, with the check above between reading the setup headers and
// decoding the first frame, which the library's own open does at once.
stb_vorbis* OpenMemoryChecked(const unsigned char* data, int size, int& error,
                              bool& partitionsRefused) {
    partitionsRefused = false;
    stb_vorbis p;
    vorbis_init(&p, nullptr);
    p.stream = const_cast<unsigned char*>(data);
    p.stream_end = p.stream + size;
    p.stream_start = p.stream;
    p.stream_len = static_cast<uint32_t>(size);
    p.push_mode = 0;
    if (start_decoder(&p)) {
        if (!ResiduePartitionsHoldWholeVectors(&p)) {
            partitionsRefused = true;
        } else if (stb_vorbis* f = vorbis_alloc(&p)) {
            *f = p;
            vorbis_pump_first_frame(f);
            error = VORBIS__no_error;
            return f;
        }
    }
    error = p.error;
    vorbis_deinit(&p);
    return nullptr;
}

}  // namespace

bool DecodeOggVorbis(const void* data, size_t size, AudioData& out, std::string& error) {
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "Ogg Vorbis data larger than 2 GB";
        return false;
    }
    // The stream decodes from its own copy: a sound's encoded bytes are a small part of
    // its samples.
    if (!data) size = 0;
    auto bytes = std::make_shared<const std::string>(static_cast<const char*>(data), size);
    std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::Open(std::move(bytes), error);
    return stream && stream->ReadAll(out, error);
}

struct OggVorbisStream::Decoder {
    std::shared_ptr<const std::string> bytes;
    VorbisHeap heap;  // before the decoder: outlives it
    stb_vorbis* v = nullptr;
    ~Decoder() {
        VorbisHeap::Scope use(heap);
        if (v) stb_vorbis_close(v);
    }
};

std::unique_ptr<OggVorbisStream> OggVorbisStream::Open(std::shared_ptr<const std::string> bytes,
                                                       std::string& error) {
    if (!bytes || bytes->size() > static_cast<size_t>(INT_MAX)) {
        error = "Ogg Vorbis data larger than 2 GB";
        return nullptr;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(bytes->data());
    if (!CheckCommentPacket(p, bytes->size(), error)) return nullptr;
    auto decoder = std::make_unique<Decoder>();
    decoder->bytes = std::move(bytes);
    VorbisHeap::Scope use(decoder->heap);
    int code = 0;
    bool partitionsRefused = false;
    decoder->v =
        OpenMemoryChecked(p, static_cast<int>(decoder->bytes->size()), code, partitionsRefused);
    if (partitionsRefused) {
        error =
            "damaged Ogg Vorbis data (a residue's partitions do not hold whole vectors of "
            "its codebooks)";
        return nullptr;
    }
    if (!decoder->v) {
        error = OpenError(code);
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder->v);
    std::unique_ptr<OggVorbisStream> stream(new OggVorbisStream());
    stream->channels_ = std::min(info.channels, 2);
    stream->sampleRate_ = static_cast<int>(info.sample_rate);
    if (stream->channels_ <= 0 || stream->sampleRate_ <= 0) {
        error = "Ogg Vorbis stream without channels or sample rate";
        return nullptr;
    }
    stream->declaredFrames_ = stb_vorbis_stream_length_in_samples(decoder->v);
    (void)stb_vorbis_get_error(decoder->v);  // a missing last page is no fault of the stream
    // Back to the first audio packet: finding the length moved the decoder to the end.
    stb_vorbis_seek_start(decoder->v);
    stream->decoder_ = std::move(decoder);
    return stream;
}

OggVorbisStream::~OggVorbisStream() = default;

int OggVorbisStream::Read(int16_t* out, int frames) {
    VorbisHeap::Scope use(decoder_->heap);
    const int n =
        stb_vorbis_get_samples_short_interleaved(decoder_->v, channels_, out, frames * channels_);
    return std::max(n, 0);
}

bool OggVorbisStream::ReadAll(AudioData& out, std::string& error) {
    AudioData result;
    result.channels = channels_;
    result.sampleRate = sampleRate_;
    const auto ch = static_cast<size_t>(channels_);
    // The declared length is a hint; decoding goes on until the stream ends. A damaged
    // page can claim 2^32 frames, so the room kept is also bounded by what the data could
    // plausibly hold (far below 64 frames a byte).
    const size_t room =
        std::min<size_t>(static_cast<size_t>(declaredFrames_), decoder_->bytes->size() * 64);
    result.samples.reserve(room * ch);
    std::vector<int16_t> chunk(4096 * ch);
    for (int n; (n = Read(chunk.data(), 4096)) > 0;) {
        result.samples.insert(result.samples.end(), chunk.begin(),
                              chunk.begin() + static_cast<ptrdiff_t>(n) * channels_);
    }
    if (result.samples.empty()) {
        error = "Ogg Vorbis stream without sound";
        return false;
    }
    out = std::move(result);
    return true;
}

void OggVorbisStream::Rewind() {
    VorbisHeap::Scope use(decoder_->heap);
    stb_vorbis_seek_start(decoder_->v);
}

}  // namespace tw
