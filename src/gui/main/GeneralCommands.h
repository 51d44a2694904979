#pragma once

#include <QObject>

namespace kelvaro {

struct MainContext;

// Help, the info box, the printer set-up and the wordmark's link.
class GeneralCommands : public QObject {
    Q_OBJECT
public:
    explicit GeneralCommands(MainContext& context, QObject* parent = nullptr);

    void bHelpClick();
    void sbInfoClick();
    void Drucker1Click();
    void ImageDEClick();

private:
    MainContext& m_context;
};

} // namespace kelvaro
