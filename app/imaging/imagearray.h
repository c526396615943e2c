// The pixel array of an image: physical values (FITS scaling applied) as
// single-precision floats, row-major, indexed [row, column] with row = y and
// column = x, both from 0.
#pragma once

#include <cstddef>
#include <vector>

struct ImageArray {
    int rows = 0;
    int cols = 0;
    std::vector<float> pixels; // rows * cols values, row after row

    bool isEmpty() const { return rows <= 0 || cols <= 0; }
    std::size_t size() const { return std::size_t(rows) * std::size_t(cols); }
    float operator()(int row, int col) const { return pixels[std::size_t(row) * cols + col]; }
    float& operator()(int row, int col) { return pixels[std::size_t(row) * cols + col]; }

    // rows x cols zeros (the blank image the CCD window starts with is 768 x 1024).
    static ImageArray zeros(int rows, int cols)
    {
        ImageArray a;
        a.rows = rows;
        a.cols = cols;
        a.pixels.assign(a.size(), 0.0f);
        return a;
    }
};
