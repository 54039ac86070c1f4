#pragma once

// The GoogleTest fixture over mocked mouse nodes. Include before any Qt header (see mocked_nodes.h).
#include "mocked_nodes.h"

#include <gtest/gtest.h>

// A testbed of USB mice, each with one HID interface and its hidraw node.
class MockedMouseBed : public ::testing::Test {
protected:
    using Added = MockedNode;

    void SetUp() override {
        if (!UnderUmockdev())
            GTEST_SKIP() << "needs umockdev-wrapper";
        testbed = umockdev_testbed_new();
    }

    void TearDown() override {
        if (testbed)
            g_object_unref(testbed);
        for (UMockdevIoctlBase* handler : handlers)
            g_object_unref(handler);
    }

    // Adding a device sends its "add" uevent.
    Added AddDevice(const std::string& node, const std::string& port, uint16_t product, MockedMouse& mouse) {
        std::string error;
        Added added = AddMockedNode(testbed, node, port, 0x04F3, product, kMouseDescriptor,
                                    static_cast<int>(handlers.size() + 1), &error);
        EXPECT_TRUE(error.empty()) << error;
        mouse.product = product;
        handlers.push_back(AttachMockedMouse(testbed, node, mouse, &error));
        EXPECT_TRUE(error.empty()) << error;
        return added;
    }

    void RemoveDevice(const Added& added) { RemoveMockedNode(testbed, added); }

    UMockdevTestbed* testbed = nullptr;
    std::vector<UMockdevIoctlBase*> handlers;
};
