#pragma once
// Generated from the S-box tables of DesTables.h by SBoxCircuitGenerator.cpp; do not edit. Made by
//   quillmere_sbox_circuit_generator gates --trials 507,226,13,487,51,635,94,832 > cipher/SBoxGateCircuits.h
// whose trials, one a box, are the smallest circuits its --search mode found.
//
// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 bit) into
// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 the
// column). V is a word type with bitwise operators; each bit position is one block.
// Gates: AND, OR, XOR, AND-NOT and NOT.

namespace Unit_DESCrypt::GateCircuits {

// S1: 60 gates, 64 instructions with the XOR into the left half.
template <class V>
inline void S1(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x5 ^ x6;
    const V t7 = x5 | x6;
    const V t8 = t7 & x4;
    const V t9 = t6 ^ t8;
    const V t10 = x1 ^ x4;
    const V t11 = x1 & x5;
    const V t12 = t10 | t11;
    const V t13 = t12 & ~x2;
    const V t14 = t9 ^ t13;
    const V t15 = ~t11;
    const V t16 = t10 & ~t6;
    const V t17 = t16 & x4;
    const V t18 = t15 & ~t17;
    const V t19 = t10 ^ t15;
    const V t20 = x1 & ~x6;
    const V t21 = t19 & ~t20;
    const V t22 = t21 & x2;
    const V t23 = t18 ^ t22;
    const V t24 = t23 & ~x3;
    const V t25 = t14 ^ t24;
    const V t26 = t15 & ~t14;
    const V t27 = t26 | t22;
    const V t28 = t6 | t22;
    const V t29 = t28 & x3;
    const V t30 = t27 ^ t29;
    const V t31 = x3 ^ t25;
    const V t32 = t31 | t20;
    const V t33 = x6 ^ t25;
    const V t34 = x6 ^ t19;
    const V t35 = t34 & x3;
    const V t36 = t33 ^ t35;
    const V t37 = t36 & ~x2;
    const V t38 = t32 ^ t37;
    const V t39 = t38 & x4;
    const V t40 = t30 ^ t39;
    const V t41 = t32 ^ t33;
    const V t42 = t41 & x5;
    const V t43 = t10 ^ t42;
    const V t44 = t15 & ~t16;
    const V t45 = t44 ^ x6;
    const V t46 = t45 & ~x2;
    const V t47 = t43 ^ t46;
    const V t48 = t40 & ~x5;
    const V t49 = t41 | t48;
    const V t50 = x5 & x2;
    const V t51 = t49 | t50;
    const V t52 = t51 & x3;
    const V t53 = t47 ^ t52;
    const V t54 = x1 ^ t28;
    const V t55 = t11 ^ t14;
    const V t56 = t55 & x6;
    const V t57 = x4 ^ t56;
    const V t58 = t57 & ~x2;
    const V t59 = t54 ^ t58;
    const V t60 = t41 & ~t37;
    const V t61 = x4 | t15;
    const V t62 = t61 & x5;
    const V t63 = t60 | t62;
    const V t64 = t63 & ~x3;
    const V t65 = t59 ^ t64;
    y1 ^= t25;
    y2 ^= t53;
    y3 ^= t40;
    y4 ^= t65;
}

// S2: 52 gates, 56 instructions with the XOR into the left half.
template <class V>
inline void S2(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = ~x3;
    const V t7 = t6 ^ x6;
    const V t8 = t7 ^ x1;
    const V t9 = t6 | t8;
    const V t10 = t9 & x1;
    const V t11 = t10 & x5;
    const V t12 = t8 ^ t11;
    const V t13 = t6 & ~x6;
    const V t14 = x5 ^ t13;
    const V t15 = t14 | x1;
    const V t16 = t15 & x2;
    const V t17 = t12 ^ t16;
    const V t18 = t11 & ~x6;
    const V t19 = x5 ^ t18;
    const V t20 = t19 | x2;
    const V t21 = t20 & ~x4;
    const V t22 = t17 ^ t21;
    const V t23 = x3 ^ t14;
    const V t24 = t23 & x5;
    const V t25 = ~t24;
    const V t26 = t25 & x4;
    const V t27 = t23 ^ t26;
    const V t28 = t27 ^ x1;
    const V t29 = x4 & ~x6;
    const V t30 = t6 ^ t29;
    const V t31 = t30 | t11;
    const V t32 = t31 & x2;
    const V t33 = t28 ^ t32;
    const V t34 = t7 ^ t18;
    const V t35 = x6 | t22;
    const V t36 = x1 & ~x4;
    const V t37 = t35 ^ t36;
    const V t38 = t37 & ~x2;
    const V t39 = t34 ^ t38;
    const V t40 = t8 ^ t33;
    const V t41 = t40 & x1;
    const V t42 = t17 ^ t41;
    const V t43 = t42 ^ x4;
    const V t44 = t43 & ~x5;
    const V t45 = t39 ^ t44;
    const V t46 = x2 ^ t19;
    const V t47 = t39 & ~x3;
    const V t48 = t46 ^ t47;
    const V t49 = x3 ^ x5;
    const V t50 = t49 & ~x4;
    const V t51 = t48 ^ t50;
    const V t52 = t30 | t47;
    const V t53 = t39 & ~x4;
    const V t54 = t53 & ~x5;
    const V t55 = t52 ^ t54;
    const V t56 = t55 & ~x1;
    const V t57 = t51 ^ t56;
    y1 ^= t22;
    y2 ^= t33;
    y3 ^= t57;
    y4 ^= t45;
}

// S3: 52 gates, 56 instructions with the XOR into the left half.
template <class V>
inline void S3(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x2 ^ x6;
    const V t7 = t6 ^ x3;
    const V t8 = x3 ^ x4;
    const V t9 = t8 & ~x5;
    const V t10 = t7 ^ t9;
    const V t11 = t7 & x2;
    const V t12 = t8 ^ t11;
    const V t13 = t12 | x5;
    const V t14 = ~x6;
    const V t15 = t11 | t14;
    const V t16 = t15 & ~x4;
    const V t17 = t13 ^ t16;
    const V t18 = t17 & x1;
    const V t19 = t10 ^ t18;
    const V t20 = x5 ^ t11;
    const V t21 = t12 & x6;
    const V t22 = t20 ^ t21;
    const V t23 = x2 | t14;
    const V t24 = t7 & ~x6;
    const V t25 = t24 & x5;
    const V t26 = t23 & ~t25;
    const V t27 = t26 & ~x1;
    const V t28 = t22 ^ t27;
    const V t29 = x3 ^ t19;
    const V t30 = t29 & ~t27;
    const V t31 = x1 ^ t13;
    const V t32 = t31 & ~x2;
    const V t33 = t30 ^ t32;
    const V t34 = t33 & x4;
    const V t35 = t28 ^ t34;
    const V t36 = t26 & ~x2;
    const V t37 = t20 ^ t36;
    const V t38 = t10 & x6;
    const V t39 = t12 ^ t38;
    const V t40 = t39 & ~x1;
    const V t41 = t37 ^ t40;
    const V t42 = t35 & x3;
    const V t43 = t28 & ~t42;
    const V t44 = t43 | x1;
    const V t45 = t44 & x4;
    const V t46 = t41 ^ t45;
    const V t47 = ~x3;
    const V t48 = t10 ^ t47;
    const V t49 = t14 | t35;
    const V t50 = t49 & x4;
    const V t51 = t48 ^ t50;
    const V t52 = t22 | t39;
    const V t53 = t23 & ~t8;
    const V t54 = t53 & ~x5;
    const V t55 = t52 ^ t54;
    const V t56 = t55 & ~x1;
    const V t57 = t51 ^ t56;
    y1 ^= t46;
    y2 ^= t57;
    y3 ^= t35;
    y4 ^= t19;
}

// S4: 41 gates, 45 instructions with the XOR into the left half.
template <class V>
inline void S4(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = ~x3;
    const V t7 = x1 ^ t6;
    const V t8 = x4 ^ t6;
    const V t9 = x3 & x1;
    const V t10 = t8 | t9;
    const V t11 = t10 & x2;
    const V t12 = t7 ^ t11;
    const V t13 = x2 & ~x1;
    const V t14 = t13 | x4;
    const V t15 = t14 ^ t9;
    const V t16 = t15 & ~x5;
    const V t17 = t12 ^ t16;
    const V t18 = t10 & ~t12;
    const V t19 = x5 & ~t15;
    const V t20 = t18 | t19;
    const V t21 = x2 ^ t16;
    const V t22 = t15 & x3;
    const V t23 = t21 & ~t22;
    const V t24 = t23 & x4;
    const V t25 = t20 ^ t24;
    const V t26 = t25 & x6;
    const V t27 = t17 ^ t26;
    const V t28 = t17 ^ t25;
    const V t29 = x6 & ~t25;
    const V t30 = t28 ^ t29;
    const V t31 = x2 & ~t18;
    const V t32 = t19 ^ t31;
    const V t33 = x2 & ~t8;
    const V t34 = t7 & ~x2;
    const V t35 = t33 | t34;
    const V t36 = t35 & ~x5;
    const V t37 = t32 ^ t36;
    const V t38 = t17 ^ t37;
    const V t39 = t38 & x4;
    const V t40 = t28 ^ t39;
    const V t41 = x2 & ~t38;
    const V t42 = t40 ^ t41;
    const V t43 = t42 & ~x6;
    const V t44 = t37 ^ t43;
    const V t45 = x6 & ~t42;
    const V t46 = t37 ^ t45;
    y1 ^= t44;
    y2 ^= t46;
    y3 ^= t30;
    y4 ^= t27;
}

// S5: 59 gates, 63 instructions with the XOR into the left half.
template <class V>
inline void S5(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x4;
    const V t7 = ~x3;
    const V t8 = t6 | t7;
    const V t9 = x4 ^ t7;
    const V t10 = t9 & ~x2;
    const V t11 = t8 & ~t10;
    const V t12 = x4 & x2;
    const V t13 = x3 ^ t12;
    const V t14 = t11 & ~x1;
    const V t15 = t13 ^ t14;
    const V t16 = t15 & ~x5;
    const V t17 = t11 ^ t16;
    const V t18 = x1 ^ x5;
    const V t19 = x4 ^ t17;
    const V t20 = t19 & x3;
    const V t21 = t18 | t20;
    const V t22 = t16 & x2;
    const V t23 = t21 ^ t22;
    const V t24 = t23 & x6;
    const V t25 = t17 ^ t24;
    const V t26 = x2 ^ t21;
    const V t27 = t26 ^ x4;
    const V t28 = t7 & ~t19;
    const V t29 = t28 & ~x1;
    const V t30 = t6 ^ t29;
    const V t31 = t30 & ~x6;
    const V t32 = t27 ^ t31;
    const V t33 = x4 | x6;
    const V t34 = t32 & x1;
    const V t35 = t11 ^ t34;
    const V t36 = t35 & ~x2;
    const V t37 = t33 ^ t36;
    const V t38 = t37 & ~x5;
    const V t39 = t32 ^ t38;
    const V t40 = x1 ^ t36;
    const V t41 = t40 ^ t20;
    const V t42 = t27 & ~t13;
    const V t43 = t42 ^ t14;
    const V t44 = t43 & x5;
    const V t45 = t41 ^ t44;
    const V t46 = x1 | t39;
    const V t47 = t35 & ~x3;
    const V t48 = t46 ^ t47;
    const V t49 = t48 | x4;
    const V t50 = t49 & x6;
    const V t51 = t45 ^ t50;
    const V t52 = t32 ^ t51;
    const V t53 = x1 & ~t25;
    const V t54 = t52 ^ t53;
    const V t55 = t25 & x2;
    const V t56 = t54 ^ t55;
    const V t57 = x3 & t51;
    const V t58 = t50 & ~x2;
    const V t59 = t57 | t58;
    const V t60 = t26 | t48;
    const V t61 = t60 & ~x1;
    const V t62 = t59 ^ t61;
    const V t63 = t62 & ~x5;
    const V t64 = t56 ^ t63;
    y1 ^= t64;
    y2 ^= t51;
    y3 ^= t39;
    y4 ^= t25;
}

// S6: 54 gates, 58 instructions with the XOR into the left half.
template <class V>
inline void S6(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x4;
    const V t7 = x2 & ~x3;
    const V t8 = t6 ^ t7;
    const V t9 = t6 & ~x3;
    const V t10 = ~t9;
    const V t11 = t10 & ~x5;
    const V t12 = t8 ^ t11;
    const V t13 = t12 & ~x1;
    const V t14 = t13 ^ x5;
    const V t15 = t6 & ~x2;
    const V t16 = t14 | t15;
    const V t17 = x2 & ~t14;
    const V t18 = t11 ^ t17;
    const V t19 = t18 & ~x3;
    const V t20 = t16 ^ t19;
    const V t21 = t20 & x6;
    const V t22 = t12 ^ t21;
    const V t23 = x3 & ~x2;
    const V t24 = t14 ^ t23;
    const V t25 = x3 | t15;
    const V t26 = t25 & ~x4;
    const V t27 = t24 ^ t26;
    const V t28 = t7 | t22;
    const V t29 = t28 & ~x1;
    const V t30 = t29 & ~x5;
    const V t31 = t27 ^ t30;
    const V t32 = t11 ^ t20;
    const V t33 = x5 ^ t12;
    const V t34 = t33 & x4;
    const V t35 = t32 ^ t34;
    const V t36 = t35 & ~x6;
    const V t37 = t31 ^ t36;
    const V t38 = t14 & x3;
    const V t39 = t31 ^ t38;
    const V t40 = t39 ^ t7;
    const V t41 = x4 & ~t14;
    const V t42 = t40 ^ t41;
    const V t43 = t12 & ~t19;
    const V t44 = t10 & x1;
    const V t45 = t43 | t44;
    const V t46 = t45 & x6;
    const V t47 = t42 ^ t46;
    const V t48 = t42 & ~x5;
    const V t49 = t43 ^ t48;
    const V t50 = t15 | t32;
    const V t51 = t50 & x3;
    const V t52 = t49 ^ t51;
    const V t53 = t22 & ~t42;
    const V t54 = t53 | t17;
    const V t55 = t40 & t47;
    const V t56 = t55 & ~x3;
    const V t57 = t54 ^ t56;
    const V t58 = t57 & x6;
    const V t59 = t52 ^ t58;
    y1 ^= t22;
    y2 ^= t37;
    y3 ^= t59;
    y4 ^= t47;
}

// S7: 53 gates, 57 instructions with the XOR into the left half.
template <class V>
inline void S7(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x3 ^ x5;
    const V t7 = ~x4;
    const V t8 = t7 ^ x3;
    const V t9 = t8 & ~x2;
    const V t10 = t6 ^ t9;
    const V t11 = x2 ^ t8;
    const V t12 = x3 & t10;
    const V t13 = t12 & x4;
    const V t14 = t11 ^ t13;
    const V t15 = t14 & x1;
    const V t16 = t10 ^ t15;
    const V t17 = x1 ^ t13;
    const V t18 = x2 & ~t15;
    const V t19 = x1 | t6;
    const V t20 = t19 & x4;
    const V t21 = t18 & ~t20;
    const V t22 = t17 ^ t21;
    const V t23 = t22 & x6;
    const V t24 = t16 ^ t23;
    const V t25 = t14 ^ t16;
    const V t26 = t17 & ~t16;
    const V t27 = t26 & ~x5;
    const V t28 = t25 ^ t27;
    const V t29 = x4 | t24;
    const V t30 = x3 ^ t29;
    const V t31 = t30 & x1;
    const V t32 = t29 ^ t31;
    const V t33 = x5 & ~t20;
    const V t34 = t32 ^ t33;
    const V t35 = t34 & x6;
    const V t36 = t28 ^ t35;
    const V t37 = x2 ^ t17;
    const V t38 = t10 ^ t11;
    const V t39 = t38 & ~x4;
    const V t40 = t37 ^ t39;
    const V t41 = t28 ^ t40;
    const V t42 = x5 | t32;
    const V t43 = t42 & ~x2;
    const V t44 = t41 | t43;
    const V t45 = t44 & x6;
    const V t46 = t40 ^ t45;
    const V t47 = t19 ^ t22;
    const V t48 = t47 ^ x4;
    const V t49 = t16 & x3;
    const V t50 = x1 ^ t49;
    const V t51 = t50 & x6;
    const V t52 = t48 ^ t51;
    const V t53 = t10 ^ t40;
    const V t54 = x2 ^ t48;
    const V t55 = t54 & ~x6;
    const V t56 = t53 ^ t55;
    const V t57 = t56 & x5;
    const V t58 = t52 ^ t57;
    y1 ^= t36;
    y2 ^= t24;
    y3 ^= t58;
    y4 ^= t46;
}

// S8: 49 gates, 53 instructions with the XOR into the left half.
template <class V>
inline void S8(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x2 ^ x4;
    const V t7 = x3 & ~x5;
    const V t8 = t6 ^ t7;
    const V t9 = x2 | x3;
    const V t10 = t9 ^ x5;
    const V t11 = x2 & ~x4;
    const V t12 = t10 & ~t11;
    const V t13 = t12 & ~x1;
    const V t14 = t8 ^ t13;
    const V t15 = x5 & ~x3;
    const V t16 = x4 ^ t15;
    const V t17 = x3 & ~x2;
    const V t18 = t16 & ~t17;
    const V t19 = t18 & x1;
    const V t20 = ~t19;
    const V t21 = t20 & ~x6;
    const V t22 = t14 ^ t21;
    const V t23 = x1 ^ t10;
    const V t24 = x1 ^ t14;
    const V t25 = t24 & ~x5;
    const V t26 = t23 ^ t25;
    const V t27 = x2 & ~t16;
    const V t28 = t26 ^ t27;
    const V t29 = t16 & x2;
    const V t30 = t23 & ~t29;
    const V t31 = ~t13;
    const V t32 = t31 & ~x4;
    const V t33 = t30 ^ t32;
    const V t34 = t33 & ~x6;
    const V t35 = t28 ^ t34;
    const V t36 = x5 & ~t24;
    const V t37 = t23 ^ t36;
    const V t38 = t32 & ~x5;
    const V t39 = x1 & ~t38;
    const V t40 = t39 & ~x6;
    const V t41 = t37 ^ t40;
    const V t42 = t27 & ~t36;
    const V t43 = t42 & x6;
    const V t44 = t7 | t43;
    const V t45 = t44 & x2;
    const V t46 = t41 ^ t45;
    const V t47 = ~t28;
    const V t48 = x3 ^ t37;
    const V t49 = t48 ^ t27;
    const V t50 = t9 ^ t14;
    const V t51 = t50 & x4;
    const V t52 = t49 ^ t51;
    const V t53 = t52 & x6;
    const V t54 = t47 ^ t53;
    y1 ^= t35;
    y2 ^= t22;
    y3 ^= t46;
    y4 ^= t54;
}

// All eight boxes: 420 gates.

template <int Box, class V>
inline void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    if constexpr (Box == 1) S1(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 2) S2(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 3) S3(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 4) S4(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 5) S5(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 6) S6(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 7) S7(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 8) S8(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
}

}  // namespace Unit_DESCrypt::GateCircuits
