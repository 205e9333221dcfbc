#include "dialogs/cp932_validator.h"

#include "records/mg_name.h"

QValidator::State CMgCp932Validator::validate(QString& input, int& /*position*/) const
{
    return MgUtf8FitsCp932(input.toStdString()) ? Acceptable : Invalid;
}
