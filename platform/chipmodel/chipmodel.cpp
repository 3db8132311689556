/*
 * Turns chip models into names and back; both directions rest on the one tag switch, so a name and
 * its parse stay in step.
 */
#include "platform/chipmodel/chipmodel.h"

QString modelName(ChipModel model) {
    return QStringLiteral("XFC52") + modelTag(model);
}

QString modelTag(ChipModel model) {
    switch (model) {
    case ChipModel::XFC5231:
        return QStringLiteral("31");
    case ChipModel::XFC5232:
        return QStringLiteral("32");
    case ChipModel::XFC5243:
        return QStringLiteral("43");
    case ChipModel::XFC5244:
        return QStringLiteral("44");
    case ChipModel::XFC5245:
        return QStringLiteral("45");
    case ChipModel::XFC5246:
        return QStringLiteral("46");
    }
    // A value outside the enumerators lands here, and modelName then gives the bare prefix.
    return QString();
}

std::optional<ChipModel> modelFromName(const QString& name) {
    for (ChipModel m : AllChipModels)
        if (name.compare(modelName(m), Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}
