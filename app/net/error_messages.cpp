#include "error_messages.h"

#include "api_error.h"
#include "json_read.h"
#include "secure_storage.h"

namespace {
QString genericMessage(bool isArabic)
{
    return isArabic ? QStringLiteral("حدث خطأ أثناء معالجة الطلب.") : QStringLiteral("Server processing error.");
}

QString clientFailureMessage(const ApiError &failure, bool isArabic)
{
    const QString lowered = failure.message().toLower();
    if (failure.kind() == ApiError::Kind::connectionError || lowered.contains(u"xmlhttprequest")
        || lowered.contains(u"cors"))
        return isArabic ? QStringLiteral("تعذر الاتصال بخادم Orvane 360. يرجى التحقق من الشبكة.")
                        : QStringLiteral("Connection to Orvane 360 failed.");
    if (failure.kind() == ApiError::Kind::connectTimeout || failure.kind() == ApiError::Kind::receiveTimeout)
        return isArabic ? QStringLiteral("انتهت مهلة انتظار الخادم.") : QStringLiteral("Connection timed out.");
    // An empty or blank `message` counts as absent, so `error` or the generic
    // text stands.
    if (failure.reply())
        if (const auto serverText = serverTextOf(failure.reply()->body, {"message", "error"}))
            return *serverText;
    return genericMessage(isArabic);
}
}

QString mapErrorToMessage(const std::exception &failure, bool isArabic)
{
    if (const auto *clientFailure = dynamic_cast<const ApiError *>(&failure))
        return clientFailureMessage(*clientFailure, isArabic);
    if (dynamic_cast<const SocketError *>(&failure))
        return isArabic ? QStringLiteral("لا يوجد اتصال بالإنترنت.") : QStringLiteral("No internet connection.");
    // The keyring's own text names an entry and is English: the user is told
    // what to do about it, in the language asked for.
    if (dynamic_cast<const SecureStorageError *>(&failure))
        return isArabic ? QStringLiteral("تعذر الوصول إلى مخزن النظام الآمن: حلقة المفاتيح مقفلة أو غير متاحة. "
                                         "افتح قفلها ثم أعد المحاولة.")
                        : QStringLiteral("The system's secure storage could not be reached: the keyring is locked "
                                         "or unavailable. Unlock it and try again.");
    // The application's own checks raise the server's text or a default; a
    // failure with no text of its own gets the generic one.
    const QString own = QString::fromUtf8(failure.what()).remove(QStringLiteral("Exception: ")).trimmed();
    return own.isEmpty() ? genericMessage(isArabic) : own;
}

QString mapErrorToMessage(const std::exception_ptr &failure, bool isArabic)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return mapErrorToMessage(error, isArabic);
    } catch (...) {
    }
    // A raised value without a text of its own.
    return genericMessage(isArabic);
}
