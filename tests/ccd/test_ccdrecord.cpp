// The record fields of a CCD reduction.
#include "observation/ccdrecord.h"

#include <gtest/gtest.h>

TEST(CcdRecord, FieldsFromTheWindow)
{
    CcdRecordInput in;
    in.comet = "2P";
    in.date = "2024/09/15";
    in.time = "00:10";
    in.telescope = { "Newton", "L", "200", "1000" };
    in.camera = { "Atik", "ATK", "KAF-8300", "KAF", "3326", "2504", "5.4", "5.4", "" };
    in.obscode = "XYZ";
    in.method = "J";
    in.magsrc = "AQ";
    in.corr = 4;
    in.mag = 12.345;
    in.error = 0.05;
    // The result is optional and is dereferenced unchecked, so these texts have to stay valid
    // numbers.
    in.scales = *CameraPixelScales("2.4", "2.4", "2000", 2);
    in.coma = "1.25";
    in.tail = "0d30m";
    in.pa = "124.9";
    in.exptime = "120.7";
    in.frames = "12";
    in.note = "Comet Alt.:40.1 Calculated mags:12.3\n";
    const icqcode c = CcdRecord(in);
    EXPECT_EQ(c.otype, "ccd");
    EXPECT_EQ(c.sfw, "OLV");
    EXPECT_EQ(c.ttype, "L");
    EXPECT_DOUBLE_EQ(c.apert, 200);
    // The focal ratio, not the length: 1000 / 200 = 5.
    EXPECT_DOUBLE_EQ(c.focl, 5.0);
    EXPECT_EQ(c.cam, "ATK");
    EXPECT_EQ(c.chip, "KAF");
    EXPECT_EQ(c.corr, 4);
    EXPECT_DOUBLE_EQ(c.xpix, 0.4); // 0.2476" rounded to 0.2, binned 2
    // 30 arc minutes are half a degree.
    EXPECT_DOUBLE_EQ(c.tail, 0.5);
    // Cut, not rounded: 124.9 becomes 124, and the exposure of 120.7 below becomes 120.
    EXPECT_EQ(c.tailpa, 124);
    EXPECT_EQ(c.zoom, 120);
    EXPECT_EQ(c.fnumb, 12);
    EXPECT_EQ(c.extinct, " ");
    EXPECT_DOUBLE_EQ(c.coma, 1.25);
    // No tail text: no tail and no position angle.
    in.tail.clear();
    // The position angle text is still "124.9" here, so the zero below comes from the missing tail
    // alone.
    const icqcode d = CcdRecord(in);
    EXPECT_EQ(d.tail, 0.0);
    EXPECT_EQ(d.tailpa, 0);
    // A record without a tail must still give a valid line.
    EXPECT_TRUE(d.build_line().ok()) << d.build_line().error.toStdString();
}
