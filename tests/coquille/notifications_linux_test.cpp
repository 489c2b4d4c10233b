// The body of a desktop notification.
#include "platform/linux/notifications_linux.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(NotificationsLinux, CorpsEchappeQuandLeServeurLitDuBalisage) {
  const std::string texte = "@Ada <b>viens</b> & regarde <a href=\"x\">ça</a>";
  EXPECT_EQ(corps_de_notification(texte, true),
            "@Ada &lt;b&gt;viens&lt;/b&gt; &amp; regarde &lt;a href=&quot;x&quot;&gt;ça&lt;/a&gt;");
  EXPECT_EQ(corps_de_notification(texte, false), texte);
}

}  // namespace
}  // namespace kavro
