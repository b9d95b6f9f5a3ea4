// Every way of including that the layers allow.
#pragma once

#include "candidatelist.h"
#include "store/dictionarydb.h"
#include <spelling/vietspelling.h>
#include "../secrets/passwordsource.h"
#include "i18n/language.h"
#include "com/sun/star/uno/Any.hxx"
#include <rtl/ustring.hxx>
#include <QString>
#include <vector>
