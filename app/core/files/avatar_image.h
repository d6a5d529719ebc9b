#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The avatar photo as the profile keeps it: Base64 text (standard, padded) of a baseline
// JPEG of exactly kAvatarSide x kAvatarSide pixels.
inline constexpr int kAvatarSide = 512;
// The longest avatar text, whenever one of the qualities fits.
inline constexpr qsizetype kAvatarMaxChars = 204800;

// Decodes the image (the format is recognised from the bytes), crops its central square,
// resamples it to 512 x 512 (nearest neighbour) unless it already has that size, and encodes
// it at JPEG quality 80, 66 or 52: the first text of at most kAvatarMaxChars characters wins;
// when none fits, the quality-80 text. Nothing when the bytes are no image.
std::optional<QString> encodeAvatarBase64(const QByteArray &imageBytes);

// The choice of quality behind encodeAvatarBase64: asks encodeAt for quality 80, 66 and 52
// in turn and gives the first text of at most kAvatarMaxChars characters, else the first
// text. Nothing when encodeAt gives nothing.
std::optional<QString> chooseAvatarText(const std::function<std::optional<QString>(int)> &encodeAt);

// The image bytes of an avatar text (trimmed first); nothing for blank text or text that is
// not valid Base64.
std::optional<QByteArray> decodeAvatarBase64(const QString &text);
