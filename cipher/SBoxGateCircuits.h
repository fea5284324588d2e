#pragma once
// Generated from the S-box tables of DesTables.h by SBoxCircuitGenerator.cpp; do not edit. Made by
//   quillmere_sbox_circuit_generator gates --trials 0,0,0,0,0,0,0,0 > cipher/SBoxGateCircuits.h
// whose trials, one a box, are the smallest circuits its --search mode found.
//
// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 bit) into
// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 the
// column). V is a word type with bitwise operators; each bit position is one block.
// Gates: AND, OR, XOR, AND-NOT and NOT.

namespace Unit_DESCrypt::GateCircuits {

// S1: 62 gates, 66 instructions with the XOR into the left half.
template <class V>
inline void S1(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x2;
    const V t7 = t6 ^ x4;
    const V t8 = t7 & x2;
    const V t9 = ~t8;
    const V t10 = t9 & x5;
    const V t11 = t7 ^ t10;
    const V t12 = x1 | t9;
    const V t13 = t7 & x5;
    const V t14 = t12 & ~t13;
    const V t15 = t14 & ~x6;
    const V t16 = t11 ^ t15;
    const V t17 = t16 & ~x4;
    const V t18 = t14 ^ t17;
    const V t19 = x4 | t11;
    const V t20 = t10 & ~x6;
    const V t21 = t19 ^ t20;
    const V t22 = t21 & x1;
    const V t23 = t18 ^ t22;
    const V t24 = t23 & x3;
    const V t25 = t16 ^ t24;
    const V t26 = x6 & ~t7;
    const V t27 = t26 & ~x2;
    const V t28 = t9 & ~t27;
    const V t29 = x2 & ~x6;
    const V t30 = t25 | t29;
    const V t31 = t30 & x3;
    const V t32 = t28 ^ t31;
    const V t33 = t18 & x1;
    const V t34 = ~t33;
    const V t35 = x6 ^ t11;
    const V t36 = x2 & x1;
    const V t37 = t35 & ~t36;
    const V t38 = t37 & ~x3;
    const V t39 = t34 ^ t38;
    const V t40 = t39 & x5;
    const V t41 = t32 ^ t40;
    const V t42 = t36 & ~x5;
    const V t43 = t37 ^ t42;
    const V t44 = t33 & ~x4;
    const V t45 = x5 ^ t44;
    const V t46 = t45 & ~x3;
    const V t47 = t43 ^ t46;
    const V t48 = t34 & x5;
    const V t49 = t9 ^ t48;
    const V t50 = t6 | t8;
    const V t51 = t50 & ~x5;
    const V t52 = t51 & x3;
    const V t53 = t49 ^ t52;
    const V t54 = t53 & x6;
    const V t55 = t47 ^ t54;
    const V t56 = t6 ^ t49;
    const V t57 = t17 | t45;
    const V t58 = t57 & ~x6;
    const V t59 = t56 ^ t58;
    const V t60 = t21 ^ t34;
    const V t61 = t8 ^ t57;
    const V t62 = x4 & ~x1;
    const V t63 = t61 ^ t62;
    const V t64 = t63 & x6;
    const V t65 = t60 ^ t64;
    const V t66 = t65 & ~x3;
    const V t67 = t59 ^ t66;
    y1 ^= t67;
    y2 ^= t41;
    y3 ^= t25;
    y4 ^= t55;
}

// S2: 57 gates, 61 instructions with the XOR into the left half.
template <class V>
inline void S2(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x5;
    const V t7 = x1 ^ x2;
    const V t8 = t7 & x3;
    const V t9 = t6 ^ t8;
    const V t10 = x3 & ~t7;
    const V t11 = x2 ^ t10;
    const V t12 = x1 & x5;
    const V t13 = t11 | t12;
    const V t14 = t13 & ~x6;
    const V t15 = t9 ^ t14;
    const V t16 = t6 ^ t11;
    const V t17 = ~x3;
    const V t18 = t17 & ~x5;
    const V t19 = t14 ^ t18;
    const V t20 = t9 & x2;
    const V t21 = t19 | t20;
    const V t22 = t21 & ~x1;
    const V t23 = t16 ^ t22;
    const V t24 = t23 & ~x4;
    const V t25 = t15 ^ t24;
    const V t26 = ~t6;
    const V t27 = t26 ^ x4;
    const V t28 = x4 ^ t17;
    const V t29 = t28 | t12;
    const V t30 = t29 & x2;
    const V t31 = t27 ^ t30;
    const V t32 = t18 | t28;
    const V t33 = t32 ^ x2;
    const V t34 = t33 & ~x3;
    const V t35 = t30 ^ t34;
    const V t36 = t35 & x6;
    const V t37 = t31 ^ t36;
    const V t38 = x4 ^ t23;
    const V t39 = x2 ^ x4;
    const V t40 = t31 & ~x6;
    const V t41 = t39 ^ t40;
    const V t42 = t41 & x5;
    const V t43 = t38 ^ t42;
    const V t44 = t7 | t31;
    const V t45 = t8 | t31;
    const V t46 = t9 & ~x4;
    const V t47 = t45 ^ t46;
    const V t48 = t47 & x6;
    const V t49 = t44 ^ t48;
    const V t50 = t49 & x1;
    const V t51 = t43 ^ t50;
    const V t52 = x1 ^ t49;
    const V t53 = t26 & ~x6;
    const V t54 = t52 | t53;
    const V t55 = t54 ^ x3;
    const V t56 = t9 & ~t18;
    const V t57 = t56 ^ x4;
    const V t58 = t23 ^ t46;
    const V t59 = t58 & x6;
    const V t60 = t57 ^ t59;
    const V t61 = t60 & x2;
    const V t62 = t55 ^ t61;
    y1 ^= t62;
    y2 ^= t37;
    y3 ^= t25;
    y4 ^= t51;
}

// S3: 57 gates, 61 instructions with the XOR into the left half.
template <class V>
inline void S3(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x2;
    const V t7 = t6 ^ x6;
    const V t8 = x2 & ~x6;
    const V t9 = t8 & ~x1;
    const V t10 = t9 | x3;
    const V t11 = t10 & ~x5;
    const V t12 = t7 ^ t11;
    const V t13 = x5 | x6;
    const V t14 = x1 & x6;
    const V t15 = t14 & x5;
    const V t16 = t15 & ~x3;
    const V t17 = t13 ^ t16;
    const V t18 = t6 & x3;
    const V t19 = t7 ^ t18;
    const V t20 = t19 & x2;
    const V t21 = t17 ^ t20;
    const V t22 = t21 & x4;
    const V t23 = t12 ^ t22;
    const V t24 = x3 ^ t7;
    const V t25 = t24 ^ x5;
    const V t26 = ~x3;
    const V t27 = t25 & ~x6;
    const V t28 = t27 & x5;
    const V t29 = t26 ^ t28;
    const V t30 = t29 & ~x2;
    const V t31 = t25 ^ t30;
    const V t32 = t11 ^ t19;
    const V t33 = t32 | x1;
    const V t34 = t33 | t27;
    const V t35 = t34 & ~x4;
    const V t36 = t31 ^ t35;
    const V t37 = x3 ^ x4;
    const V t38 = t37 & ~x5;
    const V t39 = t24 ^ t38;
    const V t40 = t36 & x6;
    const V t41 = t35 & ~t40;
    const V t42 = t39 & ~x6;
    const V t43 = t42 ^ t18;
    const V t44 = t43 & ~x5;
    const V t45 = t41 ^ t44;
    const V t46 = t45 & x1;
    const V t47 = t39 ^ t46;
    const V t48 = t36 ^ t39;
    const V t49 = t23 & ~t38;
    const V t50 = ~x1;
    const V t51 = t49 ^ t50;
    const V t52 = t51 & x2;
    const V t53 = t48 ^ t52;
    const V t54 = t13 & ~x4;
    const V t55 = t23 & ~t54;
    const V t56 = t24 & ~x4;
    const V t57 = x6 ^ t56;
    const V t58 = t57 ^ t44;
    const V t59 = t58 & x1;
    const V t60 = t55 ^ t59;
    const V t61 = t60 & x3;
    const V t62 = t53 ^ t61;
    y1 ^= t36;
    y2 ^= t23;
    y3 ^= t62;
    y4 ^= t47;
}

// S4: 65 gates, 69 instructions with the XOR into the left half.
template <class V>
inline void S4(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x2;
    const V t7 = t6 & x2;
    const V t8 = ~t7;
    const V t9 = t6 & ~x6;
    const V t10 = t8 ^ t9;
    const V t11 = t10 & x3;
    const V t12 = t6 ^ t11;
    const V t13 = x6 ^ t10;
    const V t14 = x3 & x1;
    const V t15 = t13 | t14;
    const V t16 = t15 & ~x5;
    const V t17 = t12 ^ t16;
    const V t18 = x6 | t6;
    const V t19 = x2 & t10;
    const V t20 = t19 & ~x3;
    const V t21 = t18 & ~t20;
    const V t22 = x3 & ~x6;
    const V t23 = t22 & ~x1;
    const V t24 = t10 ^ t23;
    const V t25 = t24 & x5;
    const V t26 = t21 ^ t25;
    const V t27 = t26 & x4;
    const V t28 = t17 ^ t27;
    const V t29 = x4 ^ t6;
    const V t30 = t29 ^ x6;
    const V t31 = x6 ^ t27;
    const V t32 = t31 & x5;
    const V t33 = t30 ^ t32;
    const V t34 = t9 | t28;
    const V t35 = t34 & ~x3;
    const V t36 = t33 ^ t35;
    const V t37 = x6 & ~t27;
    const V t38 = t30 & ~x5;
    const V t39 = t13 | t38;
    const V t40 = t39 & ~x3;
    const V t41 = t37 ^ t40;
    const V t42 = t41 & ~x2;
    const V t43 = t36 ^ t42;
    const V t44 = t16 ^ t41;
    const V t45 = t39 & ~x2;
    const V t46 = t44 ^ t45;
    const V t47 = t13 ^ t46;
    const V t48 = t47 & x1;
    const V t49 = x5 ^ t48;
    const V t50 = t49 & ~x4;
    const V t51 = t46 ^ t50;
    const V t52 = t10 & t28;
    const V t53 = x5 | t43;
    const V t54 = t53 & x1;
    const V t55 = t52 ^ t54;
    const V t56 = t55 & x3;
    const V t57 = t51 ^ t56;
    const V t58 = x1 & ~x4;
    const V t59 = t28 ^ t58;
    const V t60 = t59 ^ x6;
    const V t61 = x5 | t29;
    const V t62 = t61 & ~x2;
    const V t63 = t60 ^ t62;
    const V t64 = t61 & x1;
    const V t65 = x2 ^ t64;
    const V t66 = x5 ^ t6;
    const V t67 = t66 & x4;
    const V t68 = t65 ^ t67;
    const V t69 = t68 & ~x3;
    const V t70 = t63 ^ t69;
    y1 ^= t43;
    y2 ^= t57;
    y3 ^= t28;
    y4 ^= t70;
}

// S5: 66 gates, 70 instructions with the XOR into the left half.
template <class V>
inline void S5(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x3 ^ x5;
    const V t7 = x5 & ~x6;
    const V t8 = t6 & ~t7;
    const V t9 = x5 ^ x6;
    const V t10 = t9 & x2;
    const V t11 = t8 | t10;
    const V t12 = x2 | t9;
    const V t13 = t8 & ~x6;
    const V t14 = t12 ^ t13;
    const V t15 = t14 & ~x4;
    const V t16 = t11 ^ t15;
    const V t17 = x3 | t9;
    const V t18 = t17 & ~x2;
    const V t19 = t16 ^ t18;
    const V t20 = t19 & x6;
    const V t21 = t6 ^ t20;
    const V t22 = x2 ^ x5;
    const V t23 = t22 & x4;
    const V t24 = t21 | t23;
    const V t25 = t24 & x1;
    const V t26 = t16 ^ t25;
    const V t27 = x1 ^ t21;
    const V t28 = t27 & ~t19;
    const V t29 = t28 & ~x6;
    const V t30 = t11 ^ t29;
    const V t31 = t30 & ~x3;
    const V t32 = t27 ^ t31;
    const V t33 = x2 ^ t25;
    const V t34 = t12 & x6;
    const V t35 = t33 & ~t34;
    const V t36 = x1 & ~x2;
    const V t37 = x6 ^ t36;
    const V t38 = t37 & ~x3;
    const V t39 = t35 | t38;
    const V t40 = t39 & x4;
    const V t41 = t32 ^ t40;
    const V t42 = x1 & x4;
    const V t43 = t27 | t42;
    const V t44 = x4 & ~x2;
    const V t45 = t43 ^ t44;
    const V t46 = x1 & ~t26;
    const V t47 = t46 & x3;
    const V t48 = t45 ^ t47;
    const V t49 = t19 & x4;
    const V t50 = t12 & ~t49;
    const V t51 = t17 & x2;
    const V t52 = t19 | t51;
    const V t53 = t52 & x1;
    const V t54 = t50 ^ t53;
    const V t55 = t54 & x6;
    const V t56 = t48 ^ t55;
    const V t57 = t29 | t48;
    const V t58 = t34 & x5;
    const V t59 = t57 | t58;
    const V t60 = t26 | t58;
    const V t61 = t60 & ~x4;
    const V t62 = t59 ^ t61;
    const V t63 = t56 & x6;
    const V t64 = ~t63;
    const V t65 = t30 & ~t53;
    const V t66 = t27 & ~x2;
    const V t67 = t65 | t66;
    const V t68 = t67 & x5;
    const V t69 = t64 ^ t68;
    const V t70 = t69 & ~x3;
    const V t71 = t62 ^ t70;
    y1 ^= t26;
    y2 ^= t56;
    y3 ^= t71;
    y4 ^= t41;
}

// S6: 60 gates, 64 instructions with the XOR into the left half.
template <class V>
inline void S6(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x1 ^ x6;
    const V t7 = t6 ^ x3;
    const V t8 = x1 & x3;
    const V t9 = t8 & x4;
    const V t10 = t7 & ~t9;
    const V t11 = t7 & x4;
    const V t12 = x3 ^ t11;
    const V t13 = t12 & ~x1;
    const V t14 = ~t13;
    const V t15 = t14 & x5;
    const V t16 = t10 ^ t15;
    const V t17 = ~x4;
    const V t18 = t17 ^ t8;
    const V t19 = t8 & x6;
    const V t20 = t18 | t19;
    const V t21 = t6 & x5;
    const V t22 = t20 | t21;
    const V t23 = t22 & ~x2;
    const V t24 = t16 ^ t23;
    const V t25 = x1 & ~x3;
    const V t26 = t7 | t25;
    const V t27 = t26 ^ x4;
    const V t28 = x4 | t6;
    const V t29 = t28 ^ t8;
    const V t30 = t29 & x5;
    const V t31 = t27 ^ t30;
    const V t32 = x1 | x3;
    const V t33 = t27 & x5;
    const V t34 = t32 ^ t33;
    const V t35 = x1 & t21;
    const V t36 = t35 & ~x4;
    const V t37 = t34 ^ t36;
    const V t38 = t37 & ~x2;
    const V t39 = t31 ^ t38;
    const V t40 = x5 ^ t18;
    const V t41 = t16 ^ t17;
    const V t42 = t12 & ~x2;
    const V t43 = t41 | t42;
    const V t44 = t43 & x6;
    const V t45 = t40 ^ t44;
    const V t46 = t30 & ~x6;
    const V t47 = t22 ^ t46;
    const V t48 = t16 | t31;
    const V t49 = t48 | t17;
    const V t50 = t49 & ~x2;
    const V t51 = t47 ^ t50;
    const V t52 = t51 & ~x3;
    const V t53 = t45 ^ t52;
    const V t54 = t18 & x5;
    const V t55 = x3 ^ t54;
    const V t56 = t7 ^ t22;
    const V t57 = t56 | x1;
    const V t58 = t57 & x2;
    const V t59 = t55 ^ t58;
    const V t60 = t18 & x2;
    const V t61 = x1 ^ t60;
    const V t62 = x4 & ~t52;
    const V t63 = t61 | t62;
    const V t64 = t63 & ~x6;
    const V t65 = t59 ^ t64;
    y1 ^= t53;
    y2 ^= t24;
    y3 ^= t39;
    y4 ^= t65;
}

// S7: 61 gates, 65 instructions with the XOR into the left half.
template <class V>
inline void S7(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x3 & ~x6;
    const V t7 = x5 ^ t6;
    const V t8 = x1 & ~x5;
    const V t9 = t8 | x6;
    const V t10 = t9 & ~x4;
    const V t11 = t7 ^ t10;
    const V t12 = t7 & x3;
    const V t13 = x4 & ~t12;
    const V t14 = t13 & ~x6;
    const V t15 = x3 ^ t14;
    const V t16 = t15 & ~x1;
    const V t17 = t11 ^ t16;
    const V t18 = x1 & ~x3;
    const V t19 = x4 ^ t18;
    const V t20 = t19 | t8;
    const V t21 = t16 & ~x6;
    const V t22 = t20 | t21;
    const V t23 = t22 & ~x2;
    const V t24 = t17 ^ t23;
    const V t25 = x1 ^ t7;
    const V t26 = x2 & ~x3;
    const V t27 = t25 ^ t26;
    const V t28 = x3 | x5;
    const V t29 = t28 & x4;
    const V t30 = t27 ^ t29;
    const V t31 = t24 ^ t25;
    const V t32 = t31 & ~x3;
    const V t33 = x4 & ~t27;
    const V t34 = t33 | t8;
    const V t35 = t34 & x2;
    const V t36 = t32 ^ t35;
    const V t37 = t36 & x6;
    const V t38 = t30 ^ t37;
    const V t39 = t15 & x1;
    const V t40 = t7 ^ t39;
    const V t41 = t13 ^ t36;
    const V t42 = t41 ^ t8;
    const V t43 = t42 & x6;
    const V t44 = t40 ^ t43;
    const V t45 = x6 ^ t31;
    const V t46 = t45 | x4;
    const V t47 = ~t10;
    const V t48 = x1 & ~t42;
    const V t49 = t47 ^ t48;
    const V t50 = t49 & ~x3;
    const V t51 = t46 ^ t50;
    const V t52 = t51 & ~x2;
    const V t53 = t44 ^ t52;
    const V t54 = x2 ^ t18;
    const V t55 = t11 | t48;
    const V t56 = t55 & ~x6;
    const V t57 = t54 ^ t56;
    const V t58 = x1 ^ t54;
    const V t59 = t18 | t23;
    const V t60 = t59 & ~x5;
    const V t61 = t58 ^ t60;
    const V t62 = t44 & ~t26;
    const V t63 = t62 & x6;
    const V t64 = t61 ^ t63;
    const V t65 = t64 & x4;
    const V t66 = t57 ^ t65;
    y1 ^= t24;
    y2 ^= t53;
    y3 ^= t66;
    y4 ^= t38;
}

// S8: 54 gates, 58 instructions with the XOR into the left half.
template <class V>
inline void S8(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = x5 & ~x1;
    const V t7 = x3 & ~t6;
    const V t8 = x1 & x6;
    const V t9 = t7 ^ t8;
    const V t10 = x1 & ~x6;
    const V t11 = x5 | t10;
    const V t12 = t11 & ~x4;
    const V t13 = t9 ^ t12;
    const V t14 = x3 ^ t6;
    const V t15 = ~x5;
    const V t16 = x3 ^ t15;
    const V t17 = t16 & ~x6;
    const V t18 = t14 | t17;
    const V t19 = x6 & x4;
    const V t20 = t18 | t19;
    const V t21 = t20 & x2;
    const V t22 = t13 ^ t21;
    const V t23 = x5 | t16;
    const V t24 = x1 | t16;
    const V t25 = t24 & ~x2;
    const V t26 = t23 ^ t25;
    const V t27 = t18 & ~x6;
    const V t28 = t26 ^ t27;
    const V t29 = t10 & ~t22;
    const V t30 = ~t29;
    const V t31 = x2 & ~t8;
    const V t32 = t31 & ~x5;
    const V t33 = t30 & ~t32;
    const V t34 = t33 & x4;
    const V t35 = t28 ^ t34;
    const V t36 = x1 ^ t25;
    const V t37 = x2 ^ t26;
    const V t38 = t37 & ~x6;
    const V t39 = t36 | t38;
    const V t40 = t11 & ~x3;
    const V t41 = t39 ^ t40;
    const V t42 = t11 & x2;
    const V t43 = t15 ^ t42;
    const V t44 = t16 | t26;
    const V t45 = t44 & x6;
    const V t46 = t43 ^ t45;
    const V t47 = t46 & x4;
    const V t48 = t41 ^ t47;
    const V t49 = t35 ^ t48;
    const V t50 = t49 ^ t10;
    const V t51 = t10 ^ t22;
    const V t52 = t51 & ~x5;
    const V t53 = t50 ^ t52;
    const V t54 = x3 ^ x5;
    const V t55 = t54 & ~x4;
    const V t56 = t18 ^ t55;
    const V t57 = t56 | t45;
    const V t58 = t57 & ~x2;
    const V t59 = t53 ^ t58;
    y1 ^= t59;
    y2 ^= t35;
    y3 ^= t22;
    y4 ^= t48;
}

// All eight boxes: 482 gates.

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
