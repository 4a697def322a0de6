/*
 * Forwards the skin name and native style to the root look and feel, and keeps the image set in
 * one static value shared by all instances.
 */
#include "SkinController.h"

#include "LookAndFeel.h"

namespace qn {

SkinController::SkinController(QObject *owner) : QObject(owner) {}

QString SkinController::SkinName() const
{
    return LookAndFeel::root()->skinName();
}
void SkinController::SetSkinName(const QString &name)
{
    LookAndFeel::root()->setSkinName(name);
}
bool SkinController::NativeStyle() const
{
    return LookAndFeel::root()->nativeStyle();
}
void SkinController::SetNativeStyle(bool native)
{
    LookAndFeel::root()->setNativeStyle(native);
}

void SkinController::SetUseImageSet(ImageSet imageSet)
{
    if (s_imageSet == imageSet)
        return;
    s_imageSet = imageSet;
    // The image set is stored here, so the root's signal is emitted by hand.
    emit LookAndFeel::root()->changed(LookAndFeel::root());
}

} // namespace qn
