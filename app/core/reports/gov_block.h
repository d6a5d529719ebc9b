#pragma once

#include "core/models/enums.h"

#include <QList>
#include <QString>

#include <optional>

// The block model of the weekly report document, shared by the weekly editor, the Word writer
// and the polishing exchange. A generated document starts with its title and date line; each
// template section follows as a heading and its paragraphs.

// Travels as its value name ("h1", "body") where blocks are exchanged as text.
enum class GovBlockKind { title, dateLine, h1, body };

template<>
struct EnumValues<GovBlockKind>
{
    static constexpr std::array all{GovBlockKind::title, GovBlockKind::dateLine, GovBlockKind::h1, GovBlockKind::body};
};

QString nameOf(GovBlockKind kind);
// The kind of a value name, or nothing.
std::optional<GovBlockKind> govBlockKindFromName(const QString &name);

// One block. Texts carry no indentation of their own, though the editor may prefix body texts
// with two ideographic spaces and every consumer accepts them.
struct GovBlock
{
    GovBlockKind kind = GovBlockKind::body;
    QString text;

    bool operator==(const GovBlock &) const = default;
};

using GovDocument = QList<GovBlock>;
