// RTF reader: fields, form fields, bookmarks, pictures, shapes and the document's variables.
#include "WPKeptObject.h"
#include "WPRtfParser.h"

namespace wp::rtfreader {

void Parser::closeField()
{
    OpenField f = m_fields.takeLast();
    for (; !f.nested.isEmpty(); f.nested.removeLast())
        f.inst.append(QChar(FieldEndMark));
    Sink &s = m_sinks[qMin(f.sink, int(m_sinks.size()) - 1)];
    if (!s.doc)
        return; // its text was replaced
    flush(s);
    const int endPos = s.cur.position();
    WPField field;
    field.code = f.inst.trimmed();
    field.type = WPField::typeOfCode(field.code, &field.name);
    if (!f.name.isEmpty())
        field.name = f.name;
    field.locked = f.locked;
    field.dirty = f.dirty;
    field.edited = f.edited;
    field.result = QTextCursor(s.doc);
    field.result.setKeepPositionOnInsert(true);
    field.result.setPosition(qBound(0, f.resultStart < 0 ? endPos : f.resultStart, endPos));
    field.result.setPosition(endPos, QTextCursor::KeepAnchor);
    m_doc->fields().append(field);
    // An empty result would take in the text that follows it (Qt moves a selection's
    // anchor with text inserted there): it is placed once the text is complete.
    if (!field.result.hasSelection())
        m_emptyFields.append({int(m_doc->fields().size()) - 1, endPos});
}

void Parser::finishPicture()
{
    WPPicture pic = m_pict.pic;
    pic.data = m_pict.hex;
    m_pict = PendingPicture();
    const Dest outer = st().dest;
    if (pic.data.isEmpty() || m_overflowDepth > 0 ||
        !(outer == Dest::Normal || (outer == Dest::ShapeValue && m_shape.active)))
        return;
    if (m_shape.active) {
        pic.position = m_shape.byPage ? wpotPage : wpotPar;
        pic.offsetXTwips = m_shape.left;
        pic.offsetYTwips = m_shape.top;
        if (m_shape.right > m_shape.left && m_shape.bottom > m_shape.top) {
            const int w = m_shape.right - m_shape.left, h = m_shape.bottom - m_shape.top;
            if (!pic.goalWidthTwips || !pic.goalHeightTwips) {
                pic.goalWidthTwips = w;
                pic.goalHeightTwips = h;
                pic.scaleX = pic.scaleY = 100;
            }
        }
        // Under the text a file knows no wrapping; a side it names there is the text's once
        // the picture is in front of it again.
        const bool sideUnderText = m_shape.below && m_shape.wr == 3 && m_shape.info.wrapSide >= 0;
        pic.wrap = WPShapeInfo::wrapOf(sideUnderText ? 2 : m_shape.wr, m_shape.wrk);
        pic.underText = m_shape.below;
    }
    prepareContent();
    Sink &s = sink();
    if (s.bufGen != st().cfGen) {
        flush(s);
        s.bufFmt = st().cf;
        s.bufGen = st().cfGen;
    }
    flush(s);
    m_doc->insertPicture(s.cur, pic, st().cf);
    s.parHasContent = true;
    if (st().sink == 0)
        noteBodyText();
    if (m_shape.active && !m_shape.pictureId)
        m_shape.pictureId = WPDocument::pictureIdAt(s.cur.charFormat());
}

void Parser::endObjectDestination(const State &closing)
{
    switch (closing.dest) {
    case Dest::Picture: finishPicture(); break;
    case Dest::BookmarkStart: m_bookmarkStarts.insert(m_name.trimmed(), {closing.sink, position()}); break;
    case Dest::BookmarkEnd: {
        const QString name = m_name.trimmed();
        auto it = m_bookmarkStarts.find(name);
        if (it != m_bookmarkStarts.end() && it->first < m_sinks.size()) {
            const int endPos = position();
            WPBookmark bm;
            bm.name = name;
            bm.range = QTextCursor(m_sinks[it->first].doc);
            bm.range.setKeepPositionOnInsert(true);
            bm.range.setPosition(it->second);
            bm.range.setPosition(qMax(it->second, endPos), QTextCursor::KeepAnchor);
            // Text that follows moves the anchor of a cursor without a selection (only its
            // position stays): such a bookmark is made a point again once the text is read.
            if (endPos <= it->second)
                m_pointBookmarks.append(int(m_doc->bookmarks().size()));
            m_doc->bookmarks().append(bm);
            m_bookmarkStarts.erase(it);
        }
        break;
    }
    case Dest::FormFieldName:
        if (!m_fields.isEmpty())
            m_fields.last().name = m_name.trimmed();
        break;
    case Dest::ShapeValue:
        if (m_shape.sn == QLatin1String("fBehindDocument"))
            m_shape.below = m_shape.sv.trimmed() == QLatin1String("1");
        else if (m_shape.active && !m_shape.svHeldPicture && m_shape.sn != QLatin1String("pib") &&
                 m_shape.info.properties.size() < 1024)
            m_shape.info.properties.append({m_shape.sn, m_shape.sv});
        break;
    case Dest::ExtraData:
        m_extra.Data = m_extraBytes;
        if (m_doc->extraData().size() < 4096)
            m_doc->extraData().append(m_extra);
        break;
    default: break;
    }
}

void Parser::fieldWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_field: {
        if (s.dest == Dest::FieldInst && !m_fields.isEmpty()) {
            // A field inside the instruction becomes part of the instruction's code.
            OpenField &outer = m_fields.last();
            if (outer.nested.size() < 16 && outer.inst.size() < 4096) {
                outer.inst.append(QChar(FieldBeginMark));
                outer.nested.append({int(m_states.size()), false});
            }
            break;
        }
        if (s.dest != Dest::Normal || m_fields.size() >= 64)
            break;
        OpenField f;
        f.depth = int(m_states.size());
        f.sink = s.sink;
        m_fields.append(f);
        break;
    }
    case Kw::k_chpgn:
        // The page number: a page field, whose result the pages work out.
        if (s.dest == Dest::Normal && s.inFieldResult) {
            addChar(u'1'); // inside a field's result: the number as text
        } else if (s.dest == Dest::Normal && m_overflowDepth == 0) {
            prepareContent();
            Sink &sk = sink();
            flush(sk);
            m_doc->insertField(sk.cur, QStringLiteral("PAGE"), QStringLiteral("1"), s.cf);
            sk.parHasContent = true;
            if (s.sink == 0)
                noteBodyText();
        }
        break;
    case Kw::k_fldinst:
        if (!m_fields.isEmpty())
            setDest(Dest::FieldInst);
        else
            setDest(Dest::Skip);
        break;
    case Kw::k_fldrslt:
        if (!m_fields.isEmpty() && s.dest == Dest::FieldInst && !m_fields.last().nested.isEmpty() &&
            !m_fields.last().nested.last().separated) {
            m_fields.last().inst.append(QChar(FieldSeparatorMark));
            m_fields.last().nested.last().separated = true;
        }
        if (!m_fields.isEmpty() && s.dest == Dest::Normal) {
            m_fields.last().resultStart = position();
            s.inFieldResult = true;
        }
        break;
    case Kw::k_fldlock:
    case Kw::k_flddirty:
    case Kw::k_fldedit:
        // Words of the field group itself.
        if (!m_fields.isEmpty() && m_fields.last().depth == m_states.size()) {
            OpenField &f = m_fields.last();
            (kw == Kw::k_fldlock ? f.locked : kw == Kw::k_flddirty ? f.dirty : f.edited) = on;
        }
        break;
    case Kw::k_formfield: setDest(Dest::FormField); break;
    case Kw::k_ffname:
        m_name.clear();
        setDest(Dest::FormFieldName);
        break;
    case Kw::k_bkmkstart:
        m_name.clear();
        setDest(Dest::BookmarkStart);
        break;
    case Kw::k_bkmkend:
        m_name.clear();
        setDest(Dest::BookmarkEnd);
        break;
    default: break;
    }
}

void Parser::pictureWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_pict:
        if (s.dest != Dest::Normal && s.dest != Dest::ShapeValue) {
            setDest(Dest::Skip);
            break;
        }
        m_pict = PendingPicture();
        if (s.dest == Dest::ShapeValue) {
            m_shape.svHeldPicture = true;
            s.dest = Dest::Normal;
        }
        setDest(Dest::Picture);
        break;
    case Kw::k_shppict: break;
    case Kw::k_nonshppict: setDest(Dest::Skip); break;
    case Kw::k_pngblip: m_pict.pic.kind = PictureKind::Png; break;
    case Kw::k_jpegblip: m_pict.pic.kind = PictureKind::Jpeg; break;
    case Kw::k_wmetafile:
        m_pict.pic.kind = PictureKind::Wmf;
        m_pict.pic.metafileMapMode = qBound(0, v, 8);
        break;
    case Kw::k_emfblip: m_pict.pic.kind = PictureKind::Emf; break;
    case Kw::k_dibitmap: m_pict.pic.kind = PictureKind::Dib; break;
    case Kw::k_wbitmap: m_pict.pic.kind = PictureKind::Bitmap; break;
    case Kw::k_wbmwidthbytes: m_pict.pic.bitmapWidthBytes = qBound(0, v, 1 << 20); break;
    case Kw::k_picw: m_pict.pic.sourceWidth = qBound(0, v, 1 << 20); break;
    case Kw::k_pich: m_pict.pic.sourceHeight = qBound(0, v, 1 << 20); break;
    case Kw::k_picwgoal: m_pict.pic.goalWidthTwips = qBound(0, v, RtfWidestTwips); break;
    case Kw::k_pichgoal: m_pict.pic.goalHeightTwips = qBound(0, v, RtfWidestTwips); break;
    case Kw::k_picscalex: m_pict.pic.scaleX = qBound(1, v, 10000); break;
    case Kw::k_picscaley: m_pict.pic.scaleY = qBound(1, v, 10000); break;
    case Kw::k_piccropl: m_pict.pic.cropLeftTwips = clampTwips(v); break;
    case Kw::k_piccropt: m_pict.pic.cropTopTwips = clampTwips(v); break;
    case Kw::k_piccropr: m_pict.pic.cropRightTwips = clampTwips(v); break;
    case Kw::k_piccropb: m_pict.pic.cropBottomTwips = clampTwips(v); break;
    case Kw::k_bin: break; // handled by the lexer
    default: break;
    }
}

void Parser::shapeWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_shp:
        if (s.dest == Dest::Normal && s.groupStart && m_lookBudget > 0) {
            // A text box is kept as it came.
            bool textBox = false;
            int missing = 0;
            const char *end = groupEnd(s.groupStart, &missing, &textBox);
            m_lookBudget -= end - s.groupStart;
            if (textBox) {
                keepGroup(false);
                break;
            }
        }
        if (s.dest == Dest::Normal) {
            m_shape = ShapeDef();
            m_shape.active = true;
            s.shapeOwner = true;
        }
        break;
    case Kw::k_shpinst: setDest(Dest::ShapeInst); break;
    case Kw::k_shprslt: setDest(Dest::Skip); break;
    case Kw::k_shpleft: m_shape.left = clampTwips(v); break;
    case Kw::k_shptop: m_shape.top = clampTwips(v); break;
    case Kw::k_shpright: m_shape.right = clampTwips(v); break;
    case Kw::k_shpbottom: m_shape.bottom = clampTwips(v); break;
    case Kw::k_shpbxpage:
        m_shape.bxPage = true;
        m_shape.info.horizontal = WPShapeInfo::Page;
        break;
    case Kw::k_shpbxcolumn:
    case Kw::k_shpbxmargin:
        m_shape.bxPage = false;
        m_shape.info.horizontal = kw == Kw::k_shpbxmargin ? WPShapeInfo::Margin : WPShapeInfo::ColumnOrParagraph;
        break;
    case Kw::k_shpbypage:
    case Kw::k_shpbymargin:
        m_shape.byPage = true;
        m_shape.byPara = false;
        m_shape.info.vertical = kw == Kw::k_shpbymargin ? WPShapeInfo::Margin : WPShapeInfo::Page;
        break;
    case Kw::k_shpbypara:
        m_shape.byPara = true;
        m_shape.byPage = false;
        m_shape.info.vertical = WPShapeInfo::ColumnOrParagraph;
        break;
    case Kw::k_shpbxignore: m_shape.info.ignoreHorizontal = on; break;
    case Kw::k_shpbyignore: m_shape.info.ignoreVertical = on; break;
    case Kw::k_shpwr: m_shape.wr = m_shape.info.wrapKind = qBound(0, v, 5); break;
    case Kw::k_shpwrk: m_shape.wrk = m_shape.info.wrapSide = qBound(0, v, 3); break;
    case Kw::k_shpz: m_shape.info.z = qBound(0, v, 1 << 30); break;
    case Kw::k_shplid: m_shape.info.id = qBound(0, v, 1 << 30); break;
    case Kw::k_shpfhdr: m_shape.info.inHeader = on ? 1 : 0; break;
    case Kw::k_shplockanchor: m_shape.info.lockAnchor = on; break;
    case Kw::k_shpfblwtxt: m_shape.below = on; break;
    case Kw::k_sp: break;
    case Kw::k_sn:
        m_shape.sn.clear();
        setDest(Dest::ShapeName);
        break;
    case Kw::k_sv:
        m_shape.sv.clear();
        m_shape.svHeldPicture = false;
        setDest(Dest::ShapeValue);
        break;
    default: break;
    }
}

void Parser::extraWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_qnxdata:
        m_extra = WPExtraDataItem();
        m_extraBytes.clear();
        m_extraNibble = -1;
        setDest(Dest::ExtraData);
        break;
    case Kw::k_qnxname:
        if (s.dest == Dest::ExtraData)
            setDest(Dest::ExtraName);
        else
            setDest(Dest::Skip);
        break;
    case Kw::k_qnxtext:
        if (s.dest == Dest::ExtraData)
            setDest(Dest::ExtraText);
        else
            setDest(Dest::Skip);
        break;
    case Kw::k_qnxbytes:
        if (s.dest == Dest::ExtraData)
            setDest(Dest::ExtraBytes);
        else
            setDest(Dest::Skip);
        break;
    case Kw::k_qnxmode: m_extra.Mode = v == 1 ? wpxData : wpxText; break;
    case Kw::k_qnxsubtype: m_extra.SubType = v; break;
    case Kw::k_qnxopt: m_extra.Options = TWPRTFExtraDataOptions(v & 0x1F); break;
    default: break;
    }
}

// The end of the group that starts at start (just past its closing brace, or the end of
// the input with *missing braces to close it); *textBox tells whether it holds the text of
// a shape and no picture.
const char *Parser::groupEnd(const char *start, int *missing, bool *textBox)
{
    WPRtfTokenizer group(start, m_data.constData() + m_data.size());
    int depth = 0;
    bool text = false, picture = false;
    for (;;) {
        const WPRtfToken t = group.next(true);
        if (t.kind == WPRtfToken::End)
            break;
        if (t.kind == WPRtfToken::GroupOpen) {
            ++depth;
        } else if (t.kind == WPRtfToken::GroupClose) {
            if (--depth <= 0)
                break;
        } else if (t.kind == WPRtfToken::Word && textBox) {
            if (t.word == "shptxt")
                text = true;
            else if (t.word == "pict")
                picture = true;
        }
    }
    *missing = qMax(0, depth);
    if (textBox)
        *textBox = text && !picture;
    return group.position();
}

// The group being read goes into the text whole, as an object character that holds its
// RTF, and reading goes on at its closing brace. A group that only leads in the next one
// (a comment's author before the comment) is kept with that one.
// Whether the word being read opens its group ("{\\footnote", "{\\*\\atnid"): a group is
// kept whole only then, so that no text read before the word is kept twice.
bool Parser::startsItsGroup(const char *start) const
{
    const char *p = start + 1;
    while (p < m_at && (*p == ' ' || *p == '\r' || *p == '\n'))
        ++p;
    if (m_at - p >= 2 && p[0] == '\\' && p[1] == '*')
        p += 2;
    while (p < m_at && (*p == ' ' || *p == '\r' || *p == '\n'))
        ++p;
    return p == m_at;
}

void Parser::keepGroup(bool leadIn)
{
    const char *start = st().groupStart;
    const Dest outer = m_states.size() > 1 ? m_states[m_states.size() - 2].dest : Dest::Normal;
    if (!start || !m_tokens || outer != Dest::Normal || !startsItsGroup(start)) {
        setDest(Dest::Skip);
        return;
    }
    int missing = 0;
    const char *end = groupEnd(start, &missing, nullptr);
    QByteArray rtf;
    if (!m_keptPrefix.isEmpty() && m_keptPrefixAt && start - m_keptPrefixAt >= 0 && start - m_keptPrefixAt < 64)
        rtf = m_keptPrefix;
    m_keptPrefix.clear();
    // A group the input ends in may end in a token cut short (a lone backslash, \bin data):
    // that goes, or the braces that close the group would be read as part of it.
    const char *keptEnd = end;
    if (missing) {
        WPRtfTokenizer rest(start, end);
        for (;;) {
            const char *at = rest.position();
            const WPRtfToken t = rest.next(true);
            if (t.kind == WPRtfToken::End || (t.kind == WPRtfToken::Binary && t.size < t.value)) {
                keptEnd = at;
                break;
            }
        }
    }
    rtf.append(start, keptEnd - start);
    rtf.append(QByteArray(missing, '}'));
    // The group's closing brace is read as usual, and ends its state.
    m_tokens->setPosition(missing ? end : end - 1);
    if (leadIn) {
        m_keptPrefix = rtf;
        m_keptPrefixAt = end;
        setDest(Dest::Skip);
        return;
    }
    prepareContent();
    Sink &s = sink();
    flush(s);
    QTextCharFormat fmt = st().cf;
    fmt.setObjectType(KeptObjectType);
    fmt.setProperty(CharKeptRtf, rtf);
    WPKeptObjectMarker::install(s.doc);
    s.cur.insertText(QString(QChar::ObjectReplacementCharacter), fmt);
    s.parHasContent = true;
    if (st().sink == 0)
        noteBodyText();
    setDest(Dest::Skip);
}

void Parser::keptWord(Kw kw, const Arg &a)
{
    Q_UNUSED(a);
    switch (kw) {
    case Kw::k_chftn:
    case Kw::k_chatn:
        // The mark of a footnote or comment stands just before its group.
        if (st().dest == Dest::Normal) {
            if (!m_keptPrefixAt || !m_tokens || m_tokens->tokenStart() - m_keptPrefixAt >= 64)
                m_keptPrefix.clear();
            m_keptPrefix += kw == Kw::k_chftn ? QByteArrayLiteral("\\chftn ") : QByteArrayLiteral("\\chatn ");
            m_keptPrefixAt = m_tokens ? m_tokens->position() : nullptr;
        }
        break;
    case Kw::k_atnid:
    case Kw::k_atnauthor:
    case Kw::k_atndate: keepGroup(true); break;
    default: keepGroup(false); break;
    }
}

} // namespace wp::rtfreader
