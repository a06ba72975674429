// Small dense linear algebra for the continuity steps: Householder QR of a
// square system with several right-hand sides, back substitution, and the
// least-squares fit of one 4-vector by two others.
#pragma once

#include "modeling/math/nurbs/nurbs_records.h"

#include <vector>

// A dense row-major matrix.
struct LsqMatrix {
    int rows = 0;
    int cols = 0;
    std::vector<double> data;

    double& at(int r, int c) { return data[static_cast<size_t>(r) * cols + c]; }
    double at(int r, int c) const { return data[static_cast<size_t>(r) * cols + c]; }
};

// matrix rows x cols, rhs rows x rhsCols and result cols x rhsCols, all zero.
// 0, or 1 when memory runs out.
int LSQ_AllocMatrices(int rows, int cols, int rhsCols, LsqMatrix& matrix, LsqMatrix& rhs, LsqMatrix& result);

// Triangularises matrix in place by Householder reflections and applies them to rhs.
void LSQ_HouseholderQR(int rows, int cols, LsqMatrix& matrix, LsqMatrix& rhs, int rhsCols);

// Solves the upper-triangular n x n system for every right-hand-side column.
// 0; 1 when any diagonal element is below NURBS_EPSILON in magnitude or a solved
// value is not finite (nothing usable is written then).
int LSQ_BackSubstitute(int n, const LsqMatrix& matrix, const LsqMatrix& rhs, LsqMatrix& result, int rhsCols);

// Least-squares coefficients of c in the span of a and b over four components;
// projection = alpha * a + beta * b. A near-zero determinant is floored at NURBS_EPSILON.
void LSQ_Fit2(const HPoint& a, const HPoint& b, const HPoint& c, double& alpha, double& beta,
              HPoint& projection);
