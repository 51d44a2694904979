#pragma once

#include <QChar>
#include <QObject>

namespace kelvaro {

struct MainContext;

// The starter list: loaded from a text file into the hidden list `DataBase`,
// stepped through with the previous and next buttons or picked by start number,
// filling the four competitor fields.
class StarterListPanel : public QObject {
    Q_OBJECT
public:
    explicit StarterListPanel(MainContext& context, QObject* parent = nullptr);

    void bDBClick();
    // Loads a starter list file; false (reported) when it cannot be read.
    bool loadFile(const QString& path);
    void sb1mClick(int step);
    void cbStartNCloseUp(int index);
    void FillStarterFields();

protected:
    // Enter in a competitor or title field moves on to TIMER, or START without a countdown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPosition();

    MainContext& m_context;
    QString m_lastFolder; // of the last starter list opened
    // The field separator of the list loaded last: TAB, ";" or ",".
    QChar m_separator = u'\t';
};

} // namespace kelvaro
