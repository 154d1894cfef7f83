// The build's program folder over rebuilds. The program's own build rules for the shipped
// files (cmake/ShippedFiles.cmake) run here in a small build of those files alone
// (ShippedFilesProject), from copies of the data sources and of the table generator, so
// that the test may change them without touching the program's build. What ships and the
// program only reads follows its source; the contact list and the ini file hold the
// engineer's work and are written only when the folder has none.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "IniReader.h"
#include "SerialComPort.h"
#include "Table.h"
#include "TableSchemas.h"
#include "WaitFor.h"

namespace {

// A build of the shipped files in a folder of its own: data/ (the sources), tools/ (the
// table generator) and build/ (the build; build/bin is its program folder).
class ShippedFilesBuild {
 public:
  ShippedFilesBuild() {
    QDir(dir_.path()).mkpath("data");
    QDir(dir_.path()).mkpath("tools");
    for (const char* name : {"SupportedDevices.csv", "ostle6.ini"})
      QFile::copy(QStringLiteral(OSTLE_SOURCE_DIR "/data/") + name, Source(name));
    QFile::copy(QStringLiteral(OSTLE_MKTABLES), Tool());
    QFile(Tool()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  bool Ready() const { return QFile::exists(Source("SupportedDevices.csv")) && QFile::exists(Tool()); }
  QString Source(const QString& name) const { return dir_.filePath("data/" + name); }
  QString Tool() const { return dir_.filePath("tools/ostle_mktables"); }
  QString Bin(const QString& name = {}) const { return dir_.filePath("build/bin/" + name); }
  QString Shipped(const QString& name) const { return dir_.filePath("build/shipped/" + name); }

  // Configures the build the first time, then builds it. Empty when it succeeded, else
  // what the build said.
  QString Build() {
    if (!configured_) {
      const QString failure =
          Run({"-S", QStringLiteral(OSTLE_SOURCE_DIR "/tests/e2e/shell/ShippedFilesProject"), "-B",
               dir_.filePath("build"), "-G", QStringLiteral(OSTLE_CMAKE_GENERATOR),
               QStringLiteral("-DCMAKE_MAKE_PROGRAM=" OSTLE_CMAKE_MAKE_PROGRAM),
               QStringLiteral("-DOSTLE_CMAKE_DIR=" OSTLE_SOURCE_DIR "/cmake"), "-DOSTLE_DATA_DIR=" + dir_.filePath("data"),
               "-DOSTLE_MKTABLES=" + Tool()});
      if (!failure.isEmpty()) return failure;
      configured_ = true;
    }
    return Run({"--build", dir_.filePath("build")});
  }
  // Cleans the build as `cmake --build <build> --target clean` does; empty when it succeeded.
  QString Clean() const { return Run({"--build", dir_.filePath("build"), "--target", "clean"}); }

  // Makes a source newer than everything the last build wrote, as an edit (or a rebuilt
  // generator) does.
  void MarkChanged(const QString& path) const {
    QDateTime newest;
    for (const QString& folder : {Bin(), dir_.filePath("build/shipped")})
      for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        if (!newest.isValid() || f.lastModified() > newest) newest = f.lastModified();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(newest.addSecs(1), QFileDevice::FileModificationTime));
  }

 private:
  static QString Run(const QStringList& args) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(OSTLE_CMAKE_COMMAND), args);
    if (!cmake.waitForFinished(Patient(50000))) {
      cmake.kill();
      cmake.waitForFinished();
      return "cmake " + args.join(' ') + " did not end";
    }
    if (cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0) return {};
    return "cmake " + args.join(' ') + ":\n" + QString::fromLocal8Bit(cmake.readAll());
  }

  QTemporaryDir dir_;
  bool configured_ = false;
};

void AppendText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
  ASSERT_EQ(f.write(text), text.size());
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// The password of the site in the program folder's contact list, or why there is none.
QString PasswordOf(const QString& folder, const QString& site) {
  TTable contacts(TableSchemas::ContactDetails());
  contacts.SetFolder(folder);
  try {
    contacts.Open();
    if (!contacts.Locate(ContactDetailsFields::SiteName, site)) return "no contact \"" + site + "\"";
    return ToQString(contacts.FieldByName(ContactDetailsFields::Pass1).AsString());
  } catch (const ETableError& e) {
    return e.Message();
  }
}

// A site the engineer adds to the program folder's contact list, with its password.
void AddContact(const QString& folder, const char* site, const char* password) {
  TTable contacts(TableSchemas::ContactDetails());
  contacts.SetFolder(folder);
  contacts.Open();
  contacts.Append();
  contacts.FieldByName(ContactDetailsFields::SiteName).SetAsString(site);
  contacts.FieldByName(ContactDetailsFields::ContactName).SetAsString("J. Keeper");
  contacts.FieldByName(ContactDetailsFields::Telephone).SetAsString("0123 456789");
  contacts.FieldByName(ContactDetailsFields::Connection).SetAsString("0123456789");
  contacts.FieldByName(ContactDetailsFields::Pass1).SetAsString(password);
  contacts.Post();
}

int RowsOf(const TTableSchema& schema, const QString& folder) {
  TTable table(schema);
  table.SetFolder(folder);
  table.Open();
  return table.RecordCount();
}

constexpr char kProbeDevice[] =
    "15,0,18,0,0,0,OS-P018,Rebuild Probe Module,0,0,0,0,0,0,0,0,0,0,0,0,0.1,0.3,0.5,0.0,0\n";

TEST(Rebuild, KeepsTheContactsAndPortLinesAndRenewsWhatShips) {
  ShippedFilesBuild build;
  ASSERT_TRUE(build.Ready()) << "the table generator " OSTLE_MKTABLES " is not built";
  ASSERT_EQ(build.Build().toStdString(), "");
  for (const QString& name : {"SupportedDevices.db", "ContactDetails.db", "Report.db", "ostle6.ini"})
    ASSERT_TRUE(QFile::exists(build.Bin(name))) << name.toStdString();
  EXPECT_EQ(ModeOf(build.Bin("ContactDetails.db")), mode_t(0600)) << "the contact list holds passwords";
  const int catalogued = RowsOf(TableSchemas::SupportedDevices(), build.Bin());

  // The engineer adds a site with its password and maps a port.
  AddContact(build.Bin(), "Harbour Road", "4711");
  AppendText(build.Bin("ostle6.ini"), "COM3=/dev/ttyUSB7\n");
  const QByteArray engineersIni = FileBytes(build.Bin("ostle6.ini"));

  // The catalogue source gains a device type, the ini file a line, and the generator is
  // rebuilt: everything the shipped files come from has changed.
  AppendText(build.Source("SupportedDevices.csv"), kProbeDevice);
  AppendText(build.Source("ostle6.ini"), "; a line of a newer ini file\n");
  for (const QString& source : {build.Source("SupportedDevices.csv"), build.Source("ostle6.ini"), build.Tool()})
    build.MarkChanged(source);
  ASSERT_EQ(build.Build().toStdString(), "");

  EXPECT_EQ(PasswordOf(build.Bin(), "Harbour Road").toStdString(), "4711");
  EXPECT_EQ(RowsOf(TableSchemas::ContactDetails(), build.Bin()), 1);
  EXPECT_EQ(ModeOf(build.Bin("ContactDetails.db")), mode_t(0600));
  EXPECT_EQ(FileBytes(build.Bin("ostle6.ini")).toStdString(), engineersIni.toStdString());
  EXPECT_EQ(TSerialComPort::DeviceForComNumber(3, IniReader(build.Bin("ostle6.ini"))).toStdString(), "/dev/ttyUSB7");
  // What the program only reads was written afresh: the new type is catalogued.
  EXPECT_EQ(RowsOf(TableSchemas::SupportedDevices(), build.Bin()), catalogued + 1);
  EXPECT_TRUE(FileBytes(build.Shipped("ostle6.ini")).contains("; a line of a newer ini file"));

  // A folder without a contact list or an ini file gets them as they ship.
  ASSERT_TRUE(QFile::remove(build.Bin("ContactDetails.db")));
  ASSERT_TRUE(QFile::remove(build.Bin("ostle6.ini")));
  ASSERT_EQ(build.Build().toStdString(), "");
  EXPECT_EQ(RowsOf(TableSchemas::ContactDetails(), build.Bin()), 0);
  EXPECT_EQ(ModeOf(build.Bin("ContactDetails.db")), mode_t(0600));
  EXPECT_EQ(FileBytes(build.Bin("ostle6.ini")).toStdString(), FileBytes(build.Source("ostle6.ini")).toStdString());
  EXPECT_EQ(QDir(build.Bin()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toStdString(),
            "ContactDetails.db Report.db SupportedDevices.db ostle6.ini")
      << "no half-written file is left behind";
}

// A clean removes what the build made, not what the engineer keeps: the contact list
// and the ini file in the program folder stay as the engineer left them, and the next
// build puts back what the program only reads.
TEST(Rebuild, ACleanKeepsTheContactsAndPortLines) {
  ShippedFilesBuild build;
  ASSERT_TRUE(build.Ready()) << "the table generator " OSTLE_MKTABLES " is not built";
  ASSERT_EQ(build.Build().toStdString(), "");
  AddContact(build.Bin(), "Quay Street", "2468");
  AppendText(build.Bin("ostle6.ini"), "COM4=/dev/ttyACM3\n");
  const QByteArray engineersIni = FileBytes(build.Bin("ostle6.ini"));

  ASSERT_EQ(build.Clean().toStdString(), "");
  EXPECT_EQ(PasswordOf(build.Bin(), "Quay Street").toStdString(), "2468") << "the clean took the contact list";
  EXPECT_EQ(FileBytes(build.Bin("ostle6.ini")).toStdString(), engineersIni.toStdString()) << "the clean took the ini file";
  EXPECT_FALSE(QFile::exists(build.Bin("SupportedDevices.db"))) << "the clean left what the build made";

  ASSERT_EQ(build.Build().toStdString(), "");
  EXPECT_EQ(PasswordOf(build.Bin(), "Quay Street").toStdString(), "2468");
  EXPECT_EQ(ModeOf(build.Bin("ContactDetails.db")), mode_t(0600));
  EXPECT_EQ(TSerialComPort::DeviceForComNumber(4, IniReader(build.Bin("ostle6.ini"))).toStdString(), "/dev/ttyACM3");
  EXPECT_GT(RowsOf(TableSchemas::SupportedDevices(), build.Bin()), 0);
  EXPECT_TRUE(QFile::exists(build.Bin("Report.db")));
}

}  // namespace
