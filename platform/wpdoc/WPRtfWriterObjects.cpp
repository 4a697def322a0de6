// RTF writer: pictures, the shapes that place them, and field codes.
#include "WPRtfWriterPrivate.h"

namespace wp::rtfwriter {

void Writer::pictData(QByteArray &out, const WPPicture &pic)
{
    out.append("{\\pict");
    switch (pic.kind) {
    case PictureKind::Png: word(out, "pngblip"); break;
    case PictureKind::Jpeg: word(out, "jpegblip"); break;
    case PictureKind::Wmf: word(out, "wmetafile", pic.metafileMapMode); break;
    case PictureKind::Emf: word(out, "emfblip"); break;
    case PictureKind::Dib: word(out, "dibitmap", 0); break;
    case PictureKind::Bitmap:
        word(out, "wbitmap", 0);
        if (pic.bitmapWidthBytes)
            word(out, "wbmwidthbytes", pic.bitmapWidthBytes);
        break;
    case PictureKind::Unknown: word(out, "pngblip"); break;
    }
    if (pic.sourceWidth)
        word(out, "picw", pic.sourceWidth);
    if (pic.sourceHeight)
        word(out, "pich", pic.sourceHeight);
    if (pic.goalWidthTwips)
        word(out, "picwgoal", pic.goalWidthTwips);
    if (pic.goalHeightTwips)
        word(out, "pichgoal", pic.goalHeightTwips);
    if (pic.scaleX != 100)
        word(out, "picscalex", pic.scaleX);
    if (pic.scaleY != 100)
        word(out, "picscaley", pic.scaleY);
    if (pic.cropLeftTwips)
        word(out, "piccropl", pic.cropLeftTwips);
    if (pic.cropTopTwips)
        word(out, "piccropt", pic.cropTopTwips);
    if (pic.cropRightTwips)
        word(out, "piccropr", pic.cropRightTwips);
    if (pic.cropBottomTwips)
        word(out, "piccropb", pic.cropBottomTwips);
    out.append('\n');
    hex(out, pic.data);
    out.append('}');
}

void Writer::picture(QByteArray &out, const QTextCharFormat &cf, const WPCodePage *cp)
{
    WPPicture *pic = m_doc->picture(WPDocument::pictureIdAt(cf));
    WPPicture made;
    if (!pic) {
        // An image put in by other means (pasted, inserted by name): written as PNG.
        const QTextImageFormat image = cf.toImageFormat();
        const QVariant res = m_doc->textDocument()->resource(QTextDocument::ImageResource, QUrl(image.name()));
        QImage img = res.typeId() == QMetaType::QImage    ? res.value<QImage>()
                     : res.typeId() == QMetaType::QPixmap ? res.value<QPixmap>().toImage()
                                                          : QImage::fromData(res.toByteArray());
        if (img.isNull())
            return; // only what the document holds; named files are not read

        QBuffer buffer(&made.data);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        made.kind = PictureKind::Png;
        made.sourceWidth = img.width();
        made.sourceHeight = img.height();
        made.goalWidthTwips = pixelsToTwips(image.width() > 0 ? image.width() : img.width());
        made.goalHeightTwips = pixelsToTwips(image.height() > 0 ? image.height() : img.height());
        pic = &made;
    }
    if (!m_owner->preparePicture(pic))
        return;
    if (pic->position == wpotChar) {
        pictData(out, *pic);
        return;
    }
    out.append("{\\shp{\\*\\shpinst");
    shapeWords(out, *pic, cp);
    out.append("{\\sp{\\sn pib}{\\sv ");
    pictData(out, *pic);
    out.append("}}}}");
}

// The frame of a placed picture. What the file gave is written back as it came as far
// as it agrees with the placement and wrap the picture has now.
void Writer::shapeWords(QByteArray &out, const WPPicture &pic, const WPCodePage *cp)
{
    const WPShapeInfo &shape = pic.shape;
    const int w = pic.widthTwips(), h = pic.heightTwips();
    ++m_shapes;
    word(out, "shpleft", pic.offsetXTwips);
    word(out, "shptop", pic.offsetYTwips);
    word(out, "shpright", pic.offsetXTwips + w);
    word(out, "shpbottom", pic.offsetYTwips + h);
    // The stacking order: as the file gave it, else the order the shapes come in.
    word(out, "shpz", shape.z >= 0 ? shape.z : m_shapes);
    if (shape.id >= 0)
        word(out, "shplid", shape.id);
    if (shape.inHeader >= 0)
        word(out, "shpfhdr", shape.inHeader);
    static const char *const horizontal[] = {"shpbxpage", "shpbxmargin", "shpbxcolumn"};
    static const char *const vertical[] = {"shpbypage", "shpbymargin", "shpbypara"};
    // The relation words as the file gave them (where the file lets a property name the
    // relation, it stands beside them as it came), else those the position mode gives.
    const bool onPage = pic.position == wpotPage;
    const WPShapeInfo::Relation bx = shape.horizontal != WPShapeInfo::NotGiven ? shape.horizontal
                                     : onPage                                  ? WPShapeInfo::Page
                                                                               : WPShapeInfo::ColumnOrParagraph;
    const bool byFits =
        shape.vertical != WPShapeInfo::NotGiven && (shape.vertical == WPShapeInfo::ColumnOrParagraph) == !onPage;
    const WPShapeInfo::Relation by = byFits   ? shape.vertical
                                     : onPage ? WPShapeInfo::Page
                                              : WPShapeInfo::ColumnOrParagraph;
    word(out, horizontal[qBound(0, int(bx), 2)]);
    if (shape.ignoreHorizontal)
        word(out, "shpbxignore");
    word(out, vertical[qBound(0, int(by), 2)]);
    if (shape.ignoreVertical)
        word(out, "shpbyignore");
    static const int sides[] = {3, 1, 2, -1, 0}; // wpwrAutomatic .. wpwrBoth: the side the text flows on
    if (pic.underText) {
        // Under the text: no wrapping, as other readers know it; the side the text takes
        // once the picture is in front again is kept beside it.
        word(out, "shpwr", 3);
        if (sides[pic.wrap] >= 0)
            word(out, "shpwrk", sides[pic.wrap]);
    } else if (shape.wrapKind > 0 && WPShapeInfo::wrapOf(shape.wrapKind, qMax(0, shape.wrapSide)) == pic.wrap) {
        word(out, "shpwr", shape.wrapKind);
        if (shape.wrapSide >= 0)
            word(out, "shpwrk", shape.wrapSide);
    } else if (pic.wrap == wpwrNone) {
        word(out, "shpwr", 1);
    } else {
        word(out, "shpwr", 2);
        word(out, "shpwrk", sides[pic.wrap]);
    }
    word(out, "shpfblwtxt", pic.underText ? 1 : 0);
    if (shape.lockAnchor)
        word(out, "shplockanchor");
    auto property = [&](QStringView name, QStringView value) {
        out.append("{\\sp{\\sn ");
        text(out, name, cp);
        out.append("}{\\sv ");
        text(out, value, cp);
        out.append("}}");
    };
    const auto given = std::find_if(shape.properties.begin(), shape.properties.end(),
        [](const auto &p) { return p.first == QLatin1String("shapeType"); });
    property(u"shapeType", given != shape.properties.end() ? QStringView(given->second) : QStringView(u"75"));
    property(u"fBehindDocument", pic.underText ? u"1" : u"0");
    for (const auto &p : shape.properties)
        if (p.first != QLatin1String("shapeType"))
            property(p.first, p.second);
}

// Fields inside the instruction come as begin, separator and end marks in the code.
void Writer::fieldCode(QByteArray &out, const QString &code)
{
    QList<bool> nested; // per open nested field: its result has begun
    qsizetype from = 0;
    for (qsizetype i = 0; i <= code.size(); ++i) {
        const char16_t c = i < code.size() ? code.at(i).unicode() : 0;
        if (i < code.size() && c != FieldBeginMark && c != FieldSeparatorMark && c != FieldEndMark)
            continue;
        text(out, QStringView(code).mid(from, i - from), m_plain);
        from = i + 1;
        if (c == FieldBeginMark) {
            out.append("{\\field{\\*\\fldinst ");
            nested.append(false);
        } else if (c == FieldSeparatorMark && !nested.isEmpty() && !nested.last()) {
            out.append("}{\\fldrslt ");
            nested.last() = true;
        } else if (c == FieldEndMark && !nested.isEmpty()) {
            out.append("}}");
            nested.removeLast();
        }
    }
    for (; !nested.isEmpty(); nested.removeLast())
        out.append("}}");
}

} // namespace wp::rtfwriter
