#pragma once
// Generated from the S-box tables of DesTables.h by SBoxCircuitGenerator.cpp; do not edit. Made by
//   quillmere_sbox_circuit_generator gates --trials 42,69,61,1,51,43,17,41 > cipher/SBoxGateCircuits.h
// whose trials, one a box, are the smallest circuits its --search mode found.
//
// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 bit) into
// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 the
// column). V is a word type with bitwise operators; each bit position is one block.
// Gates: AND, OR, XOR, AND-NOT and NOT.

namespace Unit_DESCrypt::GateCircuits {

// S1: 55 gates, 59 instructions with the XOR into the left half.
template <class V>
inline void S1(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = ~x1;
    const V t7 = x4 ^ t6;
    const V t8 = t7 ^ x6;
    const V t9 = t8 & ~x4;
    const V t10 = t6 ^ t9;
    const V t11 = t10 & x3;
    const V t12 = t8 ^ t11;
    const V t13 = x6 | t7;
    const V t14 = t13 ^ x3;
    const V t15 = x6 & ~t10;
    const V t16 = t14 | t15;
    const V t17 = t16 & x5;
    const V t18 = t12 ^ t17;
    const V t19 = t14 ^ t18;
    const V t20 = x1 | x4;
    const V t21 = t20 & ~x5;
    const V t22 = t19 | t21;
    const V t23 = t16 & ~t19;
    const V t24 = x5 & t7;
    const V t25 = t23 | t24;
    const V t26 = x3 ^ t20;
    const V t27 = t26 ^ t21;
    const V t28 = t27 & ~x2;
    const V t29 = t25 ^ t28;
    const V t30 = ~t14;
    const V t31 = t6 | t18;
    const V t32 = t31 & x2;
    const V t33 = t30 | t32;
    const V t34 = t33 & ~x6;
    const V t35 = t29 ^ t34;
    const V t36 = x4 | t29;
    const V t37 = t21 & ~t35;
    const V t38 = t37 & x1;
    const V t39 = t36 ^ t38;
    const V t40 = t12 | t19;
    const V t41 = t40 & x6;
    const V t42 = t39 ^ t41;
    const V t43 = t42 & t22;
    const V t44 = t22 & x2;
    const V t45 = t18 ^ t44;
    const V t46 = t13 & ~x4;
    const V t47 = t46 ^ x2;
    const V t48 = t47 ^ t43;
    const V t49 = t33 & ~x4;
    const V t50 = t45 ^ t49;
    const V t51 = t21 & t35;
    const V t52 = t50 ^ t51;
    const V t53 = t49 & x5;
    const V t54 = t29 ^ t53;
    const V t55 = x3 | x5;
    const V t56 = t55 & ~x2;
    const V t57 = t56 & x6;
    const V t58 = t54 ^ t57;
    const V t59 = t58 & ~t43;
    const V t60 = t52 ^ t59;
    y1 ^= t48;
    y2 ^= t35;
    y3 ^= t45;
    y4 ^= t60;
}

// S2: 50 gates, 54 instructions with the XOR into the left half.
template <class V>
inline void S2(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x5;
    const V t7 = t6 ^ x6;
    const V t8 = ~x1;
    const V t9 = x5 & x6;
    const V t10 = t8 | t9;
    const V t11 = t10 & x2;
    const V t12 = t7 ^ t11;
    const V t13 = x1 ^ t10;
    const V t14 = t11 & ~x6;
    const V t15 = t13 & ~t14;
    const V t16 = t15 & ~x3;
    const V t17 = t12 ^ t16;
    const V t18 = t10 & x5;
    const V t19 = x2 | t18;
    const V t20 = t19 & x4;
    const V t21 = t17 ^ t20;
    const V t22 = x2 & ~x6;
    const V t23 = x4 & ~t22;
    const V t24 = t10 | t21;
    const V t25 = x1 & ~x2;
    const V t26 = x6 ^ t19;
    const V t27 = t26 ^ x4;
    const V t28 = x3 & ~t15;
    const V t29 = t27 ^ t28;
    const V t30 = x2 ^ x6;
    const V t31 = x4 & t9;
    const V t32 = t30 ^ t31;
    const V t33 = t32 & ~x3;
    const V t34 = t23 ^ t33;
    const V t35 = t24 | t25;
    const V t36 = t35 & ~t6;
    const V t37 = t34 ^ t36;
    const V t38 = t7 ^ t15;
    const V t39 = t38 & ~t25;
    const V t40 = t39 & t21;
    const V t41 = t29 ^ t40;
    const V t42 = x4 | t41;
    const V t43 = t38 & t42;
    const V t44 = x5 ^ t27;
    const V t45 = t44 & ~x2;
    const V t46 = t43 ^ t45;
    const V t47 = x2 & t41;
    const V t48 = t15 & ~t47;
    const V t49 = t21 | t39;
    const V t50 = t49 & x6;
    const V t51 = t48 ^ t50;
    const V t52 = x4 & ~x3;
    const V t53 = t51 | t52;
    const V t54 = t53 & ~t16;
    const V t55 = t46 ^ t54;
    y1 ^= t21;
    y2 ^= t37;
    y3 ^= t55;
    y4 ^= t41;
}

// S3: 50 gates, 54 instructions with the XOR into the left half.
template <class V>
inline void S3(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x2 ^ x3;
    const V t7 = t6 ^ x6;
    const V t8 = x3 ^ x4;
    const V t9 = t8 | x1;
    const V t10 = x1 & t7;
    const V t11 = t10 & x2;
    const V t12 = t9 & ~t11;
    const V t13 = t12 & ~x5;
    const V t14 = x1 & ~x3;
    const V t15 = t7 | t14;
    const V t16 = t15 ^ x4;
    const V t17 = t12 ^ t16;
    const V t18 = x3 & ~x4;
    const V t19 = t18 & ~x1;
    const V t20 = t17 & ~t19;
    const V t21 = t20 & x2;
    const V t22 = t16 ^ t21;
    const V t23 = t17 & x4;
    const V t24 = ~t23;
    const V t25 = x2 ^ t10;
    const V t26 = t25 ^ t18;
    const V t27 = t26 & ~x6;
    const V t28 = t24 ^ t27;
    const V t29 = t28 & ~x5;
    const V t30 = t22 ^ t29;
    const V t31 = x1 ^ t7;
    const V t32 = t20 & ~x1;
    const V t33 = t8 ^ t32;
    const V t34 = x6 & ~t11;
    const V t35 = x4 | t34;
    const V t36 = t35 & x1;
    const V t37 = t7 ^ t36;
    const V t38 = t37 ^ t13;
    const V t39 = x4 & ~t30;
    const V t40 = t39 & x6;
    const V t41 = t31 ^ t40;
    const V t42 = x5 ^ t32;
    const V t43 = t42 & ~t29;
    const V t44 = t43 & t33;
    const V t45 = t41 ^ t44;
    const V t46 = x5 & ~t19;
    const V t47 = t13 & ~t31;
    const V t48 = t46 ^ t47;
    const V t49 = t15 ^ t47;
    const V t50 = t49 & x6;
    const V t51 = t48 ^ t50;
    const V t52 = x6 ^ t28;
    const V t53 = t52 | x1;
    const V t54 = t53 & ~t33;
    const V t55 = t51 ^ t54;
    y1 ^= t55;
    y2 ^= t45;
    y3 ^= t30;
    y4 ^= t38;
}

// S4: 41 gates, 45 instructions with the XOR into the left half.
template <class V>
inline void S4(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x3 & ~x2;
    const V t7 = x1 ^ t6;
    const V t8 = x3 & x1;
    const V t9 = x2 & ~t8;
    const V t10 = t9 & ~x4;
    const V t11 = t7 ^ t10;
    const V t12 = t10 & ~x1;
    const V t13 = x4 ^ t12;
    const V t14 = t13 ^ t8;
    const V t15 = t14 & ~x5;
    const V t16 = t11 ^ t15;
    const V t17 = ~t11;
    const V t18 = x3 & ~x1;
    const V t19 = t17 ^ t18;
    const V t20 = x5 & ~t14;
    const V t21 = t19 & ~t20;
    const V t22 = t9 ^ t16;
    const V t23 = t22 | t18;
    const V t24 = t23 & x4;
    const V t25 = t21 ^ t24;
    const V t26 = t25 & ~x6;
    const V t27 = t16 ^ t26;
    const V t28 = x6 & ~t25;
    const V t29 = x2 & ~t23;
    const V t30 = t17 ^ t29;
    const V t31 = t7 ^ t14;
    const V t32 = x4 & t9;
    const V t33 = t31 & ~t32;
    const V t34 = t33 & x5;
    const V t35 = t30 ^ t34;
    const V t36 = t16 ^ t35;
    const V t37 = t36 & x2;
    const V t38 = t27 ^ t37;
    const V t39 = x4 & ~t36;
    const V t40 = t38 ^ t39;
    const V t41 = t40 & ~x6;
    const V t42 = t35 ^ t41;
    const V t43 = t15 ^ t17;
    const V t44 = t43 ^ t28;
    const V t45 = t28 ^ t42;
    const V t46 = t40 ^ t45;
    y1 ^= t42;
    y2 ^= t46;
    y3 ^= t27;
    y4 ^= t44;
}

// S5: 53 gates, 57 instructions with the XOR into the left half.
template <class V>
inline void S5(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x5;
    const V t7 = x3 | t6;
    const V t8 = t7 & ~x6;
    const V t9 = t6 ^ t8;
    const V t10 = x3 ^ x5;
    const V t11 = x3 & ~x6;
    const V t12 = t10 & ~t11;
    const V t13 = t12 | x1;
    const V t14 = t13 & x4;
    const V t15 = t9 ^ t14;
    const V t16 = x4 ^ t10;
    const V t17 = t16 & ~t14;
    const V t18 = x6 & ~x4;
    const V t19 = t8 | t18;
    const V t20 = t19 ^ t12;
    const V t21 = t20 & ~x5;
    const V t22 = t17 ^ t21;
    const V t23 = t22 & x2;
    const V t24 = t15 ^ t23;
    const V t25 = t10 ^ t18;
    const V t26 = x4 ^ t25;
    const V t27 = t26 & ~x5;
    const V t28 = ~t27;
    const V t29 = t28 & x2;
    const V t30 = t25 ^ t29;
    const V t31 = t21 & ~x2;
    const V t32 = t8 ^ t31;
    const V t33 = x5 ^ t28;
    const V t34 = t33 | t23;
    const V t35 = t34 | x6;
    const V t36 = t35 & ~x3;
    const V t37 = t32 ^ t36;
    const V t38 = t37 & ~x1;
    const V t39 = t30 ^ t38;
    const V t40 = x6 ^ t16;
    const V t41 = t7 & x1;
    const V t42 = t40 ^ t41;
    const V t43 = t28 & ~t37;
    const V t44 = t43 & t13;
    const V t45 = t44 & ~x4;
    const V t46 = t42 ^ t45;
    const V t47 = t24 ^ t27;
    const V t48 = t47 | x4;
    const V t49 = t48 & x2;
    const V t50 = t46 ^ t49;
    const V t51 = t15 ^ t50;
    const V t52 = t8 & ~t24;
    const V t53 = t51 ^ t52;
    const V t54 = t29 & ~t22;
    const V t55 = t53 ^ t54;
    const V t56 = t17 | t24;
    const V t57 = t56 & ~t39;
    const V t58 = t55 ^ t57;
    y1 ^= t58;
    y2 ^= t50;
    y3 ^= t39;
    y4 ^= t24;
}

// S6: 51 gates, 55 instructions with the XOR into the left half.
template <class V>
inline void S6(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x6;
    const V t7 = t6 ^ x2;
    const V t8 = t7 ^ x4;
    const V t9 = x1 | x4;
    const V t10 = t9 & x6;
    const V t11 = ~t10;
    const V t12 = x1 & ~x6;
    const V t13 = t8 | t12;
    const V t14 = t13 & x2;
    const V t15 = t11 ^ t14;
    const V t16 = t15 & x5;
    const V t17 = t8 ^ t16;
    const V t18 = x2 & ~x1;
    const V t19 = x5 | t18;
    const V t20 = t12 & ~t16;
    const V t21 = t19 ^ t20;
    const V t22 = t21 & ~x3;
    const V t23 = t17 ^ t22;
    const V t24 = x3 ^ t15;
    const V t25 = x2 | t22;
    const V t26 = t25 & x5;
    const V t27 = t24 ^ t26;
    const V t28 = t11 & ~t19;
    const V t29 = t18 ^ t28;
    const V t30 = t29 & x3;
    const V t31 = t19 ^ t30;
    const V t32 = t31 & ~t17;
    const V t33 = t27 ^ t32;
    const V t34 = x4 ^ t26;
    const V t35 = x4 & t33;
    const V t36 = t35 & ~x6;
    const V t37 = t34 ^ t36;
    const V t38 = x2 | t24;
    const V t39 = t38 & x1;
    const V t40 = t37 ^ t39;
    const V t41 = x2 ^ t40;
    const V t42 = t41 & x6;
    const V t43 = x3 ^ t42;
    const V t44 = t43 & ~t21;
    const V t45 = t40 ^ t44;
    const V t46 = t9 & ~t33;
    const V t47 = t23 ^ t46;
    const V t48 = x1 | t33;
    const V t49 = t48 & x2;
    const V t50 = t47 ^ t49;
    const V t51 = t41 & x4;
    const V t52 = t16 ^ t51;
    const V t53 = t52 & ~x6;
    const V t54 = t33 ^ t53;
    const V t55 = t54 & ~t45;
    const V t56 = t50 ^ t55;
    y1 ^= t33;
    y2 ^= t56;
    y3 ^= t23;
    y4 ^= t45;
}

// S7: 53 gates, 57 instructions with the XOR into the left half.
template <class V>
inline void S7(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x3 & ~x6;
    const V t7 = t6 ^ x4;
    const V t8 = t7 ^ x2;
    const V t9 = x2 | x3;
    const V t10 = x2 ^ x6;
    const V t11 = t10 & ~x4;
    const V t12 = t9 ^ t11;
    const V t13 = t12 & x5;
    const V t14 = t8 ^ t13;
    const V t15 = x5 | t12;
    const V t16 = x2 & ~x3;
    const V t17 = t15 ^ t16;
    const V t18 = t7 | t13;
    const V t19 = t18 & ~t11;
    const V t20 = t19 & ~x6;
    const V t21 = t17 ^ t20;
    const V t22 = t21 & ~x1;
    const V t23 = t14 ^ t22;
    const V t24 = t12 ^ t17;
    const V t25 = t24 ^ x1;
    const V t26 = t14 | t22;
    const V t27 = t26 & t9;
    const V t28 = t27 & x6;
    const V t29 = t25 ^ t28;
    const V t30 = t21 ^ t29;
    const V t31 = t23 & ~x1;
    const V t32 = t30 ^ t31;
    const V t33 = x4 & t10;
    const V t34 = t32 | t33;
    const V t35 = t34 & ~x5;
    const V t36 = t29 ^ t35;
    const V t37 = t21 ^ t23;
    const V t38 = t12 & ~t36;
    const V t39 = x1 ^ t37;
    const V t40 = t39 & x4;
    const V t41 = x3 ^ t40;
    const V t42 = t41 & x2;
    const V t43 = t38 ^ t42;
    const V t44 = t43 & x6;
    const V t45 = t37 ^ t44;
    const V t46 = ~x1;
    const V t47 = t46 & ~t15;
    const V t48 = t45 ^ t47;
    const V t49 = t6 ^ t33;
    const V t50 = t43 | t49;
    const V t51 = t20 | t27;
    const V t52 = t51 & x1;
    const V t53 = t50 ^ t52;
    const V t54 = ~t19;
    const V t55 = x5 & t8;
    const V t56 = t54 ^ t55;
    const V t57 = t56 & ~t48;
    const V t58 = t53 ^ t57;
    y1 ^= t23;
    y2 ^= t48;
    y3 ^= t36;
    y4 ^= t58;
}

// S8: 47 gates, 51 instructions with the XOR into the left half.
template <class V>
inline void S8(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x3 & ~x5;
    const V t7 = t6 ^ x2;
    const V t8 = t7 ^ x4;
    const V t9 = x2 | x3;
    const V t10 = t9 ^ x5;
    const V t11 = x5 & ~x3;
    const V t12 = x4 ^ t11;
    const V t13 = x1 ^ t10;
    const V t14 = x2 & ~t12;
    const V t15 = t10 & ~t14;
    const V t16 = t15 & ~x1;
    const V t17 = t8 ^ t16;
    const V t18 = x1 ^ t17;
    const V t19 = t18 & ~x5;
    const V t20 = t13 ^ t19;
    const V t21 = t20 ^ t14;
    const V t22 = ~t21;
    const V t23 = x3 ^ t19;
    const V t24 = t23 ^ t14;
    const V t25 = t9 ^ t17;
    const V t26 = t25 & ~x4;
    const V t27 = t24 ^ t26;
    const V t28 = t27 & x6;
    const V t29 = t22 ^ t28;
    const V t30 = x1 & t29;
    const V t31 = t18 ^ t30;
    const V t32 = t31 | x2;
    const V t33 = t32 & ~x5;
    const V t34 = x2 ^ t9;
    const V t35 = t12 & ~t34;
    const V t36 = t35 & x1;
    const V t37 = ~t36;
    const V t38 = t37 & ~x6;
    const V t39 = t17 ^ t38;
    const V t40 = x1 ^ t37;
    const V t41 = t40 ^ t33;
    const V t42 = t24 ^ t33;
    const V t43 = t42 & x4;
    const V t44 = t41 ^ t43;
    const V t45 = t44 & ~x6;
    const V t46 = t21 ^ t45;
    const V t47 = x1 & ~x6;
    const V t48 = t25 ^ t47;
    const V t49 = t18 & t14;
    const V t50 = t49 & x6;
    const V t51 = t50 ^ t33;
    const V t52 = t48 ^ t51;
    y1 ^= t46;
    y2 ^= t39;
    y3 ^= t52;
    y4 ^= t29;
}

// All eight boxes: 400 gates.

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
