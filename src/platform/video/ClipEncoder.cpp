/*
 * Encodes RGBA pictures and float PCM into one media file. Opening picks the codecs, builds a
 * converter for each stream, then creates the file and writes its header. After that a picture
 * goes through the scaler into a reused video frame, while sound goes through the resampler into a
 * fifo that is cut into frames of the size the codec takes; both paths meet in Encode, which hands
 * packets to the muxer. Finishing empties these stages in the order data flows through them, then
 * writes the trailer. State owns the FFmpeg objects, and its destructor releases whatever had been
 * made when work stopped.
 */
#include "platform/video/ClipEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cassert>
#include <cstring>

namespace scramble {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// An encoder by codec name ("h264") or by encoder name ("libopus"). Experimental encoders are
// left out: FFmpeg itself warns that their files may not play elsewhere.
const AVCodec* FindEncoder(const std::string& name) {
    const AVCodec* codec = nullptr;
    if (const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(name.c_str()))
        codec = avcodec_find_encoder(d->id);
    // "libopus" names an encoder, not a codec (that is "opus"), so the descriptor lookup misses it
    // and this second lookup is needed.
    if (!codec) codec = avcodec_find_encoder_by_name(name.c_str());
    if (codec && (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL)) return nullptr;
    return codec;
}

// Searches an array closed by the sentinel `end`. A null list gives false, so a caller for whom
// null means "no restriction" has to test for that itself.
template <class T>
bool Lists(const T* list, T value, T end) {
    for (; list && *list != end; ++list)
        if (*list == value) return true;
    return false;
}

}  // namespace

// Every pointer starts null and the FFmpeg free functions used below accept that, so a State
// dropped halfway through Open is released by the same destructor as a complete one.
struct ClipEncoder::State {
    ClipSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    bool isHeaderWritten = false, isFinished = false;
    int64_t framesWritten = 0, samplesIn = 0, samplesOut = 0;

    ~State() {
        // The trailer goes through format->pb, so it has to be written before the file is closed
        // below. Without a header there is nothing to close off, and after Finish it must not be
        // written twice.
        if (isHeaderWritten && !isFinished) av_write_trailer(format);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(scaler);
        swr_free(&resampler);
        if (fifo) av_audio_fifo_free(fifo);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        // The I/O handle is closed while the context holding it still exists. Freeing the context
        // also frees its streams, which is why videoStream and audioStream are not released here.
        if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
        avformat_free_context(format);
    }

    Error Fail(const std::string& what) const {
        return Error{"clip '" + settings.file.string() + "': " + what};
    }

    // Sends `frame` (nullptr: flush) to `codec` and writes every packet it gives back.
    Expected<bool> Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        int sent = avcodec_send_frame(codec, frame);
        // EOF only means that the codec was flushed before. EAGAIN counts as a failure because the
        // loop below drains the codec on each call, so it should be ready for input again.
        if (sent < 0 && sent != AVERROR_EOF) return Fail(std::string("encoding failed: ") + AvError(sent));
        while (true) {
            int got = avcodec_receive_packet(codec, packet);
            // EAGAIN means the codec wants more input before it gives another packet, which is
            // normal while it looks ahead; EOF ends a flush. Neither is an error.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return Fail(std::string("encoding failed: ") + AvError(got));
            // The codec counts in its own time base, but the muxer may have chosen another one
            // when the header was written. Frame 3 at 1/30 s becomes 100 in a stream that counts
            // milliseconds.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, so the same one
            // can be filled again. It also holds packets back as needed to order sound and picture
            // by time.
            int written = av_interleaved_write_frame(format, packet);
            if (written < 0) return Fail(std::string("writing failed: ") + AvError(written));
        }
    }

    // The first of `names` that this build encodes, the container takes and that opens once
    // `setUp` has set it up, with its stream in the file; an error names what was tried.
    template <class SetUp>
    Expected<AVCodecContext*> OpenFirst(const std::vector<std::string>& names, const char* kind,
                                        SetUp setUp) {
        std::string tried;
        for (const std::string& name : names) {
            const AVCodec* codec = FindEncoder(name);
            // The query can also answer that it does not know; anything but a clear yes moves on
            // to the next name.
            if (!codec || avformat_query_codec(format->oformat, codec->id, FF_COMPLIANCE_NORMAL) != 1) {
                tried += (tried.empty() ? "" : ", ") + name;
                continue;
            }
            AVCodecContext* c = avcodec_alloc_context3(codec);
            setUp(c, codec);
            // Such containers keep the codec's headers once, in the file header, rather than in
            // the stream. The flag must be set before the codec is opened, since that is when
            // those headers are made.
            if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            int opened = avcodec_open2(c, codec, nullptr);
            if (opened >= 0) {
                // The stream is added only after the codec has opened, so a rejected candidate
                // leaves no empty stream in the file. It also makes the new stream the last one in
                // `format`, where OpenVideo and OpenAudio pick it up.
                AVStream* stream = avformat_new_stream(format, nullptr);
                stream->time_base = c->time_base;
                stream->avg_frame_rate = c->framerate;
                avcodec_parameters_from_context(stream->codecpar, c);
                return c;
            }
            tried += (tried.empty() ? "" : ", ") + name + " (" + AvError(opened) + ")";
            avcodec_free_context(&c);
        }
        return Fail(std::string("no ") + kind + " encoder this FFmpeg build has fits the container (tried " +
                    tried + "); try a .mkv file");
    }

    Expected<bool> OpenVideo() {
        auto opened = OpenFirst(settings.videoCodecs, "video", [&](AVCodecContext* c, const AVCodec* codec) {
            // 4:2:0 video stores one colour sample for two pixels each way, so both sides are
            // rounded down to even: 1281 becomes 1280. Open's minimum of 16 keeps them above zero.
            c->width = settings.width & ~1;
            c->height = settings.height & ~1;
            // One tick is one frame, which lets AddFrame use its plain frame count as the
            // timestamp.
            c->time_base = AVRational{1, settings.fps};
            c->framerate = AVRational{settings.fps, 1};
            // At most two seconds lie between key frames (60 frames at 30 fps), which bounds how
            // far a player has to decode after a seek.
            c->gop_size = settings.fps * 2;
            c->thread_count = settings.threads;
            // A null format list means that the codec does not state its formats, so it is taken
            // to accept YUV 4:2:0; otherwise that format is used if listed, else the codec's
            // first.
            c->pix_fmt = Lists(codec->pix_fmts, AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE) || !codec->pix_fmts
                             ? AV_PIX_FMT_YUV420P
                             : codec->pix_fmts[0];
            // Quality, not a bit rate: a still menu costs little, a busy race what it needs. The
            // presets trade file size for speed, as clips are made while someone waits.
            if (codec->id == AV_CODEC_ID_H264) {
                av_opt_set(c->priv_data, "preset", "veryfast", 0);
                av_opt_set(c->priv_data, "crf", "21", 0);
            } else if (codec->id == AV_CODEC_ID_VP9) {
                av_opt_set(c->priv_data, "deadline", "realtime", 0);
                av_opt_set(c->priv_data, "cpu-used", "8", 0);
                av_opt_set(c->priv_data, "crf", "32", 0);
                // For VP9, crf means constant quality only with a bit rate of zero; with another
                // value the rate would cap it.
                c->bit_rate = 0;
            } else {
                c->flags |= AV_CODEC_FLAG_QSCALE;
                // The quality is given in lambda units, so quantizer 4 has to be multiplied by
                // FF_QP2LAMBDA.
                c->global_quality = FF_QP2LAMBDA * 4;
            }
        });
        if (!opened) return Error{opened.Message()};
        AVCodecContext* c = video = opened.Value();
        videoStream = format->streams[format->nb_streams - 1];
        // The source keeps the caller's size, odd or not, and the target has the even size, so one
        // call converts the colours and scales.
        scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, c->width, c->height,
                                c->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
        picture = av_frame_alloc();
        picture->format = c->pix_fmt;
        picture->width = c->width;
        picture->height = c->height;
        if (!scaler || av_frame_get_buffer(picture, 0) < 0) return Fail("no memory for the frames");
        return true;
    }

    Expected<bool> OpenAudio() {
        auto opened = OpenFirst(settings.audioCodecs, "audio", [&](AVCodecContext* c, const AVCodec* codec) {
            const AVSampleFormat* formats = codec->sample_fmts;
            c->sample_fmt = formats ? formats[0] : AV_SAMPLE_FMT_FLTP;
            int rate = settings.sampleRate;
            // The caller's rate is kept if the codec takes it, or lists no rates at all. Otherwise
            // 48000 is preferred to the first listed: 44100 Hz sound for Opus, which does not take
            // that rate, becomes 48000.
            if (codec->supported_samplerates && !Lists(codec->supported_samplerates, rate, 0))
                rate =
                    Lists(codec->supported_samplerates, 48000, 0) ? 48000 : codec->supported_samplerates[0];
            c->sample_rate = rate;
            av_channel_layout_default(&c->ch_layout, settings.channels);
            c->bit_rate = 160000;
            c->time_base = AVRational{1, rate};
        });
        if (!opened) return Error{opened.Message()};
        AVCodecContext* c = audio = opened.Value();
        audioStream = format->streams[format->nb_streams - 1];
        AVChannelLayout in;
        av_channel_layout_default(&in, settings.channels);
        // Input is interleaved float at the caller's rate; output has the format, rate and layout
        // the codec was opened with, so the fifo holds samples ready to encode.
        int made = swr_alloc_set_opts2(&resampler, &c->ch_layout, c->sample_fmt, c->sample_rate, &in,
                                       AV_SAMPLE_FMT_FLT, settings.sampleRate, 0, nullptr);
        if (made < 0 || swr_init(resampler) < 0)
            return Fail(std::string("the sound cannot be resampled for ") + c->codec->name);
        // 4096 is only the starting capacity; the fifo grows when more is written to it.
        fifo = av_audio_fifo_alloc(c->sample_fmt, c->ch_layout.nb_channels, 4096);
        sound = av_frame_alloc();
        if (!fifo || !sound) return Fail("no memory for the sound");
        return true;
    }

    // Samples per channel in one audio frame. Codecs that accept varying sizes get 1024, so that
    // sound still leaves the fifo in moderate pieces.
    int FrameSize() const {
        return audio->frame_size > 0 && !(audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
                   ? audio->frame_size
                   : 1024;
    }

    // Encodes whole codec frames from the fifo; at the end also the short rest (padded with
    // silence where the codec takes only whole frames).
    Expected<bool> DrainFifo(bool atEnd) {
        int size = FrameSize();
        // With a size of 1024 and 2500 samples waiting, two frames go out and 452 samples stay for
        // the next call. With `atEnd` a third frame takes those 452 too.
        while (av_audio_fifo_size(fifo) >= size || (atEnd && av_audio_fifo_size(fifo) > 0)) {
            int take = std::min(size, av_audio_fifo_size(fifo));
            bool mayShorten = audio->codec->capabilities &
                              (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
            // The encoder may still hold the previous buffer, so each round lets go of it and
            // allocates a new one. Unreferencing also resets the frame's fields, which is why
            // format, rate and layout are set every time.
            av_frame_unref(sound);
            sound->format = audio->sample_fmt;
            sound->sample_rate = audio->sample_rate;
            av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
            sound->nb_samples = mayShorten ? take : size;
            if (av_frame_get_buffer(sound, 0) < 0) return Fail("no memory for the sound");
            // The whole frame is silenced first and the read then overwrites its start, leaving
            // silence only in the tail that the fifo could not fill.
            if (take < sound->nb_samples)
                av_samples_set_silence(sound->data, 0, sound->nb_samples, audio->ch_layout.nb_channels,
                                       audio->sample_fmt);
            av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), take);
            // Timestamps count samples at the codec's rate, not the caller's: 0, 1024, 2048 for
            // frames of 1024. Padding is counted as well, since it is part of what was encoded.
            sound->pts = samplesOut;
            samplesOut += sound->nb_samples;
            if (auto sent = Encode(audio, audioStream, sound); !sent) return sent;
        }
        return true;
    }

    // Converts `frames` input samples (nullptr: what the resampler still holds) into the fifo.
    Expected<bool> Resample(const float* samples, int frames) {
        // An upper bound that includes samples the resampler kept from earlier calls. When
        // flushing, zero means that nothing is left.
        int room = swr_get_out_samples(resampler, frames);
        if (room <= 0) return true;
        uint8_t** out = nullptr;
        if (av_samples_alloc_array_and_samples(&out, nullptr, audio->ch_layout.nb_channels, room,
                                               audio->sample_fmt, 0) < 0)
            return Fail("no memory for the sound");
        const uint8_t* in = reinterpret_cast<const uint8_t*>(samples);
        // A null input tells the resampler to give up its delayed samples. `got` may be smaller
        // than `room`, so only that many go into the fifo.
        int got = swr_convert(resampler, out, room, samples ? &in : nullptr, frames);
        if (got > 0) av_audio_fifo_write(fifo, reinterpret_cast<void**>(out), got);
        // All planes share the block at out[0], and the pointer array is a second allocation. Both
        // are freed before the error check so that a failed conversion leaks nothing.
        av_freep(&out[0]);
        av_freep(&out);
        if (got < 0) return Fail("resampling failed: " + AvError(got));
        return true;
    }
};

ClipEncoder::ClipEncoder() = default;
// Defined here rather than in the header because destroying the unique_ptr needs the complete
// State type.
ClipEncoder::~ClipEncoder() = default;

Expected<bool> ClipEncoder::Open(const ClipSettings& settings) {
    // Opening again drops the previous State, which closes its file before the new one is created.
    state = std::make_unique<State>();
    State& s = *state;
    s.settings = settings;
    // A failed Open leaves no half-made encoder behind.
    auto drop = [&](const std::string& message) {
        state.reset();
        return Error{message};
    };
    // Fail reads the file name from the State, so the message is built before `drop` destroys it.
    auto fail = [&](const std::string& what) { return drop(s.Fail(what).message); };
    if (settings.width < 16 || settings.height < 16) return fail("frames must be at least 16 pixels a side");
    if (settings.fps < 1 || settings.fps > 240)
        return fail("the frame rate must be 1 to 240 frames per second");
    if (settings.hasAudio && (settings.channels < 1 || settings.channels > 2 || settings.sampleRate < 8000))
        return fail("the sound must be mono or stereo, at least 8000 samples per second");
    // FFmpeg's own notes (encoder statistics) would bury the terminal's progress bar; errors still show.
    av_log_set_level(AV_LOG_ERROR);
    std::string path = settings.file.string();
    avformat_alloc_output_context2(&s.format, nullptr, nullptr, path.c_str());
    if (!s.format)
        return fail("no container is known for the extension '" + settings.file.extension().string() +
                    "'; use .mp4, .mkv, .webm or .avi");
    // Codecs are settled before avio_open, so settings that no encoder can meet do not create or
    // truncate a file.
    if (auto opened = s.OpenVideo(); !opened) return drop(opened.Message());
    if (settings.hasAudio)
        if (auto opened = s.OpenAudio(); !opened) return drop(opened.Message());
    if (!(s.format->oformat->flags & AVFMT_NOFILE)) {
        int opened = avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (opened < 0)
            return fail("cannot be written (" + AvError(opened) + "); check that its folder exists");
    }
    // The header describes the streams, so both must exist by now. From here on the destructor
    // owes the file a trailer, which the flag below records.
    int written = avformat_write_header(s.format, nullptr);
    if (written < 0) return fail("the container refused its header: " + AvError(written));
    s.isHeaderWritten = true;
    s.packet = av_packet_alloc();
    return true;
}

Expected<bool> ClipEncoder::AddFrame(const uint8_t* rgba, int stride) {
    assert(IsOpen() && "ClipEncoder::AddFrame: Open the encoder first (and do not add after Finish)");
    State& s = *state;
    // The encoder may still refer to the last picture while it looks ahead. This gives the frame a
    // buffer of its own in that case; otherwise the scaler would paint over a picture not yet
    // encoded.
    if (av_frame_make_writable(s.picture) < 0) return s.Fail("no memory for the frames");
    const uint8_t* planes[1] = {rgba};
    int strides[1] = {stride > 0 ? stride : s.settings.width * 4};
    sws_scale(s.scaler, planes, strides, 0, s.settings.height, s.picture->data, s.picture->linesize);
    // The count before the increment is the timestamp: at 30 fps the frame numbered 45 shows at
    // 1.5 seconds.
    s.picture->pts = s.framesWritten++;
    return s.Encode(s.video, s.videoStream, s.picture);
}

Expected<bool> ClipEncoder::AddAudio(const float* samples, int frames) {
    assert(IsOpen() && "ClipEncoder::AddAudio: Open the encoder first (and do not add after Finish)");
    State& s = *state;
    // Sound for a clip without an audio stream is accepted and dropped, so callers need not check;
    // it does not count towards AudioSeconds either.
    if (!s.audio || frames <= 0) return true;
    s.samplesIn += frames;
    if (auto converted = s.Resample(samples, frames); !converted) return converted;
    return s.DrainFifo(false);
}

Expected<bool> ClipEncoder::Finish() {
    assert(IsOpen() && "ClipEncoder::Finish: Open the encoder first (and finish it once)");
    State& s = *state;
    if (s.audio) {
        // Each stage is emptied into the next: the resampler's tail into the fifo, the fifo's rest
        // into the codec, the codec's delayed packets into the file. Another order would leave the
        // end of the sound behind.
        if (auto converted = s.Resample(nullptr, 0); !converted) return converted;
        if (auto drained = s.DrainFifo(true); !drained) return drained;
        if (auto flushed = s.Encode(s.audio, s.audioStream, nullptr); !flushed) return flushed;
    }
    if (auto flushed = s.Encode(s.video, s.videoStream, nullptr); !flushed) return flushed;
    int written = av_write_trailer(s.format);
    // Set even when the trailer failed, so the destructor does not try it again. An error earlier
    // in Finish leaves the encoder open, and the destructor then writes the trailer.
    s.isFinished = true;
    if (written < 0) return s.Fail("the container's index could not be written: " + AvError(written));
    return true;
}

bool ClipEncoder::IsOpen() const {
    return state && !state->isFinished;
}

std::string ClipEncoder::VideoEncoderName() const {
    return state && state->video ? state->video->codec->name : "";
}

std::string ClipEncoder::AudioEncoderName() const {
    return state && state->audio ? state->audio->codec->name : "";
}

int64_t ClipEncoder::FramesWritten() const {
    return state ? state->framesWritten : 0;
}

// Input samples are divided by the input rate, so the codec's own rate plays no part: 88200
// samples at 44100 give 2 seconds.
double ClipEncoder::AudioSeconds() const {
    return state ? double(state->samplesIn) / double(state->settings.sampleRate) : 0;
}

}  // namespace scramble
