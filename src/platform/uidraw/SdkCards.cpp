/*
 * Draws the offline ad banner, the full-screen ad card and the review prompt afresh from the
 * providers' state on each call, so nothing about them is kept here between frames. Rects come
 * from the drawer's Layout in screen pixels, and sizes inside them are reference pixels times its
 * Scale. A click is noted on the replay tape and then passed to the provider, whose new state
 * shows at the next Draw. Draw puts the banner first, so a card covers it, and ends by telling the
 * drawer whether a card is up.
 */
#include "platform/uidraw/SdkCards.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "platform/core/ReplayTape.h"
#include "platform/sdk/OfflineAdNetwork.h"
#include "platform/sdk/OfflineReviewProvider.h"
#include "platform/uidraw/UiDrawer.h"

namespace scramble {

namespace {

const Color kInk = Color::Hex(0x2b2350);
const Color kCard = Color::Hex(0xfff7e8);
const Color kPurple = Color::Hex(0x8338ec);
const Color kPink = Color::Hex(0xff5fa2);
const Color kGreen = Color::Hex(0x3ddc84);
const Color kYellow = Color::Hex(0xffd23f);
const Color kBlue = Color::Hex(0x3a86ff);

ImU32 U32(const Color& c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// The cards' buttons act on the SDKs directly, outside any frame; a replay does the same again.
void NoteAction(std::string_view action) {
    // Nothing is noted while a tape plays, so a replay does not record its own actions a second
    // time.
    if (ReplayTape* tape = ReplayTape::Current(); tape && !tape->IsPlaying()) tape->NoteAction(action, {});
}

PixelRect Inset(const PixelRect& r, float dx, float dy) {
    return {r.x0 + dx, r.y0 + dy, r.x1 - dx, r.y1 - dy};
}

// The banner: a white strip with an "AD" badge, a made-up advertiser and an open button, at the
// standard banner proportions (320 x 50), twice the size in reference pixels so it reads on a phone.
void DrawBanner(UiDrawer& ui, OfflineAdNetwork& ads) {
    AdSize size = ads.VisibleBannerSize();
    // A size of zero or less falls back to 320 x 50, giving 640 x 100 reference pixels.
    float w = float(size.width > 0 ? size.width : 320) * 2, h = float(size.height > 0 ? size.height : 50) * 2;
    // The offset places the centre, so half the size puts the strip's corner exactly in the
    // screen's bottom left corner.
    PixelRect r = ui.Layout({0, 0}, {0, 0}, {w / 2, h / 2}, {w, h});
    bool down = false;
    // Asked before anything is drawn, so that the pressed tint below belongs to this frame's
    // pointer state.
    if (ui.OverlayPress(SdkCards::kBanner, r, true, &down)) {
        NoteAction("banner");
        ads.ClickBanner();
    }
    float s = ui.Scale();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1),
                      U32(down ? Color::Hex(0xf0e8ff) : Color::White()));
    dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y0 + 6 * s), U32(kPurple));
    // Badge, logo, copy, button.
    PixelRect badge{r.x0 + 10 * s, r.y0 + 14 * s, r.x0 + 62 * s, r.y0 + 44 * s};
    dl->AddRectFilled(ImVec2(badge.x0, badge.y0), ImVec2(badge.x1, badge.y1), U32(kYellow), 6 * s);
    ui.DrawText(badge, "AD", 22, kInk, TextAlign::Center, false);
    float cy = r.CenterY() + 4 * s;
    dl->AddCircleFilled(ImVec2(r.x0 + 110 * s, cy), 32 * s, U32(kPink), 32);
    dl->AddCircleFilled(ImVec2(r.x0 + 100 * s, cy - 8 * s), 9 * s, U32(Color::White()), 16);
    dl->AddCircleFilled(ImVec2(r.x0 + 122 * s, cy - 8 * s), 9 * s, U32(Color::White()), 16);
    // The copy sits between the logo, which ends 142 in from the left, and the button, which
    // starts 160 in from the right.
    PixelRect copy{r.x0 + 155 * s, r.y0 + 8 * s, r.x1 - 170 * s, r.y1};
    ui.DrawText(copy, "Bubble Pop Party\n<size=22>Free to play - tap to try!</size>", 32, kInk,
                TextAlign::Left, false);
    PixelRect open{r.x1 - 160 * s, r.y0 + 26 * s, r.x1 - 16 * s, r.y1 - 14 * s};
    dl->AddRectFilled(ImVec2(open.x0, open.y0), ImVec2(open.x1, open.y1), U32(kGreen), 30 * s);
    ui.DrawText(open, "OPEN", 30, Color::White(), TextAlign::Center, true);
}

// The "video" of a full-screen ad: a bright little loop of bouncing balls over a striped sky, so the
// card looks alive during its count-down.
void DrawVideo(UiDrawer& ui, const PixelRect& r, bool rewarded) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    float t = ui.Clock(), s = ui.Scale();
    // Stripes and balls may reach past the rect and are cut here. The clip must be popped before
    // the function ends, or it would cut what the card draws next.
    dl->PushClipRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), true);
    Color top = rewarded ? Color::Hex(0xffb703) : Color::Hex(0x4cc9f0);
    Color bottom = rewarded ? Color::Hex(0xfb5607) : Color::Hex(0x7209b7);
    dl->AddRectFilledMultiColor(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), U32(top), U32(top), U32(bottom),
                                U32(bottom));
    for (int k = 0; k < 10; ++k) {
        // The wrap runs over the width plus 200, less 100, so a stripe's foot travels from 100
        // left of the rect to 100 right of it at 60 reference pixels a second.
        float x = r.x0 + std::fmod(float(k) * 180 * s + t * 60 * s, r.Width() + 200 * s) - 100 * s;
        dl->AddQuadFilled(ImVec2(x, r.y1), ImVec2(x + 60 * s, r.y1), ImVec2(x + 160 * s, r.y0),
                          ImVec2(x + 100 * s, r.y0), U32(Color::White(), 0.12f));
    }
    const Color balls[] = {kPink, kYellow, kGreen, kBlue, kPurple};
    for (int k = 0; k < 5; ++k) {
        float phase = t * 2.4f + float(k) * 1.3f;
        float x = r.x0 + r.Width() * (0.15f + 0.175f * float(k));
        // The absolute sine bounces off the floor line and peaks half the rect's height above it;
        // phases 1.3 apart keep the balls out of step.
        float y = r.y1 - 60 * s - std::fabs(std::sin(phase)) * r.Height() * 0.5f;
        float rad = 46 * s;
        dl->AddCircleFilled(ImVec2(x, r.y1 - 22 * s), rad * 0.8f, U32(kInk, 0.25f), 32);
        dl->AddCircleFilled(ImVec2(x, y), rad, U32(balls[k]), 40);
        dl->AddCircleFilled(ImVec2(x - rad * 0.3f, y - rad * 0.35f), rad * 0.3f, U32(Color::White(), 0.5f),
                            20);
        dl->AddCircle(ImVec2(x, y), rad, U32(kInk), 40, 4 * s);
    }
    dl->PopClipRect();
}

void DrawAdCard(UiDrawer& ui, OfflineAdNetwork& ads) {
    bool rewarded = ads.Presented() == PresentedAd::RewardedVideo;
    float s = ui.Scale();
    ui.DrawDim(0.88f);
    PixelRect card = ui.Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1560, 920});
    ui.DrawPanel(card, kCard, 56);
    PixelRect header{card.x0, card.y0, card.x1, card.y0 + 150 * s};
    ui.DrawText(Inset(header, 60 * s, 20 * s), rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", 72, kPurple,
                TextAlign::Left, false);
    PixelRect video{card.x0 + 50 * s, header.y1, card.x1 - 50 * s, card.y1 - 170 * s};
    DrawVideo(ui, video, rewarded);
    ImGui::GetBackgroundDrawList()->AddRect(ImVec2(video.x0, video.y0), ImVec2(video.x1, video.y1), U32(kInk),
                                            0, 0, 5 * s);
    ui.DrawText(Inset(video, 40 * s, 40 * s), "Bubble Pop Party!", 110, Color::White(), TextAlign::Center,
                true);

    // Above zero the corner holds the count-down and the card offers no way to close; at zero the
    // close button takes its place.
    float left = ads.CountdownRemaining();
    PixelRect footer{card.x0 + 60 * s, video.y1, card.x1 - 60 * s, card.y1};
    std::string line;
    if (rewarded)
        line =
            left > 0 ? "Watch to the end to unlock your costume!" : "Costume unlocked - close to claim it!";
    else
        line = left > 0 ? "Your game continues in a moment" : "Thanks for watching!";
    ui.DrawText(footer, line, 52, kInk, TextAlign::Center, false);

    // The corner shows the seconds left, then becomes the close button.
    PixelRect corner{card.x1 - 170 * s, card.y0 + 25 * s, card.x1 - 50 * s, card.y0 + 145 * s};
    if (left > 0) {
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        ImVec2 c(corner.CenterX(), corner.CenterY());
        float rad = corner.Width() * 0.5f;
        dl->AddCircleFilled(c, rad, U32(kInk), 48);
        // The ring empties as the count-down runs (five seconds shown as a full ring).
        float frac = std::fmin(1.0f, left / 5.0f);
        // Starts at the top and runs clockwise, since y grows downward: 2.5 seconds left give half
        // a turn, and 5 or more the full ring.
        dl->PathArcTo(c, rad - 9 * s, -1.5708f, -1.5708f + 6.2832f * frac, 48);
        dl->PathStroke(U32(kYellow), 0, 10 * s);
        // Rounded up, so that 0.2 seconds left still reads 1 and a 0 does not show.
        ui.DrawText(corner, std::to_string(int(std::ceil(left))), 64, Color::White(), TextAlign::Center,
                    false);
        ui.BlockPointer(corner);
    } else if (ui.OverlayButton(SdkCards::kCloseAd, corner, "X", kPink)) {
        NoteAction("close-ad");
        ads.ClosePresented();
    }
}

void DrawReviewPrompt(UiDrawer& ui, OfflineReviewProvider& review) {
    float s = ui.Scale();
    ui.DrawDim(0.7f);
    PixelRect card = ui.Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 720});
    ui.DrawPanel(card, kCard, 56);
    ui.DrawText({card.x0, card.y0 + 40 * s, card.x1, card.y0 + 190 * s}, "Enjoying Scramble?", 92, kPurple,
                TextAlign::Center, false);
    ui.DrawText({card.x0, card.y0 + 190 * s, card.x1, card.y0 + 270 * s}, "Give us five stars on the store!",
                48, kInk, TextAlign::Center, false);
    float starSize = 130 * s, gap = 20 * s;
    // Five stars of 130 and four gaps of 20 make 730, so the row starts 365 left of the card's
    // centre.
    float x = card.CenterX() - (5 * starSize + 4 * gap) / 2;
    for (int k = 0; k < 5; ++k) {
        PixelRect star{x, card.y0 + 290 * s, x + starSize, card.y0 + 290 * s + starSize};
        ui.DrawSprite(star, "UI/Star", Color::White());
        x += starSize + gap;
    }
    PixelRect later{card.x0 + 70 * s, card.y1 - 200 * s, card.CenterX() - 25 * s, card.y1 - 60 * s};
    PixelRect rate{card.CenterX() + 25 * s, card.y1 - 200 * s, card.x1 - 70 * s, card.y1 - 60 * s};
    // In the frame this button is clicked the other is neither drawn nor asked, so one answer at
    // most reaches the provider.
    if (ui.OverlayButton(SdkCards::kNotNow, later, "NOT NOW", kPurple)) {
        NoteAction("review-later");
        review.AnswerPrompt(false);
    } else if (ui.OverlayButton(SdkCards::kRateNow, rate, "RATE NOW", kGreen)) {
        NoteAction("review-rate");
        review.AnswerPrompt(true);
    }
}

}  // namespace

void SdkCards::Draw(UiDrawer& ui, OfflineAdNetwork* ads, OfflineReviewProvider* review) {
    bool modal = false;
    if (ads && ads->IsBannerVisible()) DrawBanner(ui, *ads);
    // An ad goes before the review prompt; a prompt due at the same time waits until the ad is
    // closed.
    if (ads && ads->IsPresenting()) {
        DrawAdCard(ui, *ads);
        modal = true;
    } else if (review && review->IsPromptShown()) {
        DrawReviewPrompt(ui, *review);
        modal = true;
    }
    // Sent on each call, false too, so that the panels get the pointer back. In the frame a click
    // closes a card it is still true.
    ui.SetModal(modal);
}

}  // namespace scramble
