// Linked into every test program: the program runs with a home folder and XDG folders of its
// own, inside a temporary folder that is removed when the program ends. Programs that run side
// by side then never share settings, dictionaries, caches or Qt's test-mode folders, and none
// leaves anything behind in the user's home.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

namespace {

class TestHome
{
public:
    TestHome() : m_dir(QDir::tempPath() + QStringLiteral("/qn-test-home-XXXXXX"))
    {
        if (!m_dir.isValid())
            return;
        const QByteArray home = QFile::encodeName(m_dir.path());
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
        // A runtime folder is private to its user; the temporary folder is made so.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", home);
    }

private:
    QTemporaryDir m_dir;
};

const TestHome testHome;

} // namespace
