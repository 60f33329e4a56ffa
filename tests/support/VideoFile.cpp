/*
 * Opens a media file, picks its best video and audio streams and decodes both in a single pass,
 * gathering figures as frames come out. Index 0 means video and 1 audio, in the decoder array and
 * in drain alike. Packets go to their stream's decoder in file order, drain empties it after each
 * one, and a last flush brings out the frames still held back.
 */
#include "support/VideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace scramble::testing {

VideoFile VideoFile::Read(const std::filesystem::path& file) {
    VideoFile r;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return r.error = "cannot open", r;
    avformat_find_stream_info(format, nullptr);
    // The duration is in microseconds, so 2500000 gives 2.5 seconds.
    r.seconds = double(format->duration) / AV_TIME_BASE;
    int v = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int a = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* decoders[2] = {};
    for (int i = 0; i < 2; ++i) {
        int index = i == 0 ? v : a;
        // A stream that is not there has a negative index; its decoder stays null and its codec
        // name empty.
        if (index < 0) continue;
        AVCodecParameters* par = format->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        (i == 0 ? r.videoCodec : r.audioCodec) = avcodec_get_name(par->codec_id);
        decoders[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoders[i], par);
        avcodec_open2(decoders[i], codec, nullptr);
    }
    if (v >= 0) {
        r.frameRate = av_q2d(format->streams[v]->avg_frame_rate);
        r.width = format->streams[v]->codecpar->width;
        r.height = format->streams[v]->codecpar->height;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double squares = 0;
    int64_t samples = 0;
    // One packet may give no frame or several, so this reads until the decoder has nothing ready.
    auto drain = [&](int i) {
        while (avcodec_receive_frame(decoders[i], frame) == 0) {
            if (i == 0) {
                if (r.videoFrames++ == 0) {
                    std::vector<uint8_t> rgb(size_t(frame->width) * frame->height * 3);
                    uint8_t* out[1] = {rgb.data()};
                    int stride[1] = {frame->width * 3};
                    SwsContext* sws = sws_getContext(
                        frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                        frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
                    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, out, stride);
                    sws_freeContext(sws);
                    // Byte offset of the middle pixel, three bytes each: a 4 by 2 frame gives (1 *
                    // 4 + 2) * 3 = 18.
                    size_t at = (size_t(frame->height / 2) * frame->width + frame->width / 2) * 3;
                    std::copy(rgb.begin() + long(at), rgb.begin() + long(at) + 3, r.centre);
                }
            } else if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT) {
                const float* s = reinterpret_cast<const float*>(frame->data[0]);
                // Interleaved channels share data[0], so stereo steps by 2 to stay on the first;
                // planar audio has that channel alone there.
                int step = frame->format == AV_SAMPLE_FMT_FLT ? frame->ch_layout.nb_channels : 1;
                for (int n = 0; n < frame->nb_samples; ++n) squares += double(s[n * step]) * s[n * step];
                samples += frame->nb_samples;
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        int i = packet->stream_index == v ? 0 : packet->stream_index == a ? 1 : -1;
        if (i >= 0 && decoders[i] && avcodec_send_packet(decoders[i], packet) == 0) drain(i);
        av_packet_unref(packet);
    }
    for (int i = 0; i < 2; ++i)
        if (decoders[i]) {
            // A null packet tells the decoder that input has ended, so it releases the frames it
            // was holding for reordering or delay.
            avcodec_send_packet(decoders[i], nullptr);
            drain(i);
            avcodec_free_context(&decoders[i]);
        }
    // Samples 0.6 and 0.8 give sqrt(1.0 / 2), about 0.71. With no float samples counted it stays 0
    // instead of dividing by zero.
    r.audioRms = samples ? std::sqrt(squares / double(samples)) : 0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return r;
}

}  // namespace scramble::testing
