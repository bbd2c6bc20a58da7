#pragma once
// Another program's offer on the toolkit's clipboard, as a test stands it in:
// the offer lists its formats and counts every read of its data, and the
// recording platform, told that it is another program's, hands its text over
// (its Clipboard and Selection) as the platform's own read would.
#include "testing/RecordingPlatform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

class CountingOffer : public QMimeData {
public:
    QStringList formats() const override { return Formats; }
    bool hasFormat(const QString& format) const override { return Formats.contains(format); }
    QStringList Formats{QStringLiteral("text/plain"), QStringLiteral("text/html")};
    mutable int Reads = 0;

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        ++Reads;
        if (!hasFormat(format))
            return {};
        return format == QLatin1String("text/html") ? QStringLiteral("<p>x</p>") : QStringLiteral("x");
    }
};

// Shows another program's offer of `formats` on the clipboard; the clipboard
// owns it.
inline CountingOffer* OfferAsAnotherProgram(RecordingPlatform& rec,
                                            const QStringList& formats = {QStringLiteral("text/plain")})
{
    auto* offer = new CountingOffer;
    offer->Formats = formats;
    QGuiApplication::clipboard()->setMimeData(offer);
    rec.OfferIsForeign = true;
    return offer;
}
