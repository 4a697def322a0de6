/*
 * Keeps a fixed set of property names in a translation component's exclusion list. The constructor
 * puts them in, and both loading and excluding restore missing ones before the base class does its
 * work.
 */
#include "_HVNLang.h"

#include <QSet>

#include <algorithm>

namespace {

// Each name but the last needs its line break, or it would merge with the next literal; a break at
// the very end would add an empty name.
const char *const excludedNames =
    "SchemaName\nUniqueIdent\nFieldName\nFormDesignerIdent\nLocalFormDesignerIdent\nNumberCircleIdent\n"
    "ParentField\nSelectFields\nOrderFields\nFilters\nVariables\nAdvFields\nThumbnailPictureExt\n"
    "ImageExtension\nDataField\nDocumentIDField\nIdentifier\nIdentifierGUID\nPlugin\nMacroDataLinkField\n"
    "LocalFormDesignerIdent\nViewName\nGeneralFields\nFieldTypeData\nFormClassName\nTranslationSchemaName\n"
    "MacroDataConditionsSchemaName\nMacroDataSchemaName\nSQLTableName\nPluginGuid\nIconResName\n"
    "MacroDataLinkField\nMessageEngineNotFound\nMessagePluginNotFound\nMessagePluginNoInterface\n"
    "HotZoneClassName\nColorSchemeName\nClipboardFormats\nDataSchemaName\nMethodeName\nFileExt\nDateField\n"
    "PersonField\nFinishField\nResponsibleField\nRememberTypeField\nShowDialogField\nTypeField\n"
    "PropertiesClassName\nToolbar\nPreProcessorFile\nPictureGraphicClassName\nLogFileSchemaName\nProtocols\n"
    "ACLFields\nPluginFormClassName\nMacroName\nADVFieldsSchemaName";

} // namespace

THVNLang::THVNLang(QObject *AOwner) : qn::TranslationComponent(AOwner)
{
    SetTranslateType(ttGetDefault);
    SetUseDefaultLanguage(true);
    ExcludedPropertiesList().append(ExcludedPropertyNames()); // all 58, duplicates included
}

const QStringList &THVNLang::ExcludedPropertyNames()
{
    static const QStringList names = QString::fromLatin1(excludedNames).split(u'\n');
    return names;
}

// Entries added by others are kept. Recording each appended name in the set adds repeated names
// once, so an emptied list receives 56 entries, not 58, and the quick comparison then no longer
// matches.
void THVNLang::AddMissingNames()
{
    QStringList &list = ExcludedPropertiesList();
    const QStringList &names = ExcludedPropertyNames();
    // Usually the list starts with all of them, as the constructor put them there.
    if (list.size() >= names.size() && std::equal(names.cbegin(), names.cend(), list.cbegin()))
        return;
    QSet<QString> present(list.cbegin(), list.cend());
    for (const QString &name : names) {
        if (!present.contains(name)) {
            list.append(name);
            present.insert(name);
        }
    }
}

void THVNLang::Loaded()
{
    // Has to come first, so that the base class works with the complete list.
    AddMissingNames();
    qn::TranslationComponent::Loaded();
}

void THVNLang::ExcludeProperties()
{
    AddMissingNames();
    qn::TranslationComponent::ExcludeProperties();
}
