// The framework's translation component: it translates with the default language standing
// in for missing texts and never translates the product family's identifier properties.
#pragma once

#include "TranslationComponent.h"

class THVNLang : public qn::TranslationComponent
{
    Q_OBJECT

public:
    explicit THVNLang(QObject *AOwner = nullptr);

    // The product family's property names kept out of translation, 58 lines in their order
    // (two names occur twice).
    static const QStringList &ExcludedPropertyNames();

    void Loaded() override;

protected:
    void ExcludeProperties() override;

private:
    void AddMissingNames();
};
