// The non-visual component that a form places to choose the application-wide skin: its
// settings go to the root look and feel, which every control's look and feel follows.
#pragma once

#include <QObject>

namespace qn {

class SkinController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
    Q_PROPERTY(bool NativeStyle READ NativeStyle WRITE SetNativeStyle)
    Q_PROPERTY(ImageSet UseImageSet READ UseImageSet WRITE SetUseImageSet)

public:
    // Which of a skin's image sets draws its elements.
    enum ImageSet
    {
        imsDefault,
        imsOriginal,
        imsAlternate
    };
    Q_ENUM(ImageSet)

    explicit SkinController(QObject *owner = nullptr);

    QString SkinName() const;
    void SetSkinName(const QString &name);
    bool NativeStyle() const;
    void SetNativeStyle(bool native);
    ImageSet UseImageSet() const { return s_imageSet; }
    void SetUseImageSet(ImageSet imageSet);

    // The image set chosen for the application.
    static ImageSet applicationImageSet() { return s_imageSet; }

private:
    static inline ImageSet s_imageSet = imsDefault;
};

} // namespace qn
